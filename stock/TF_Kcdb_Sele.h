// The transfer line editor ("商品信息(库存调拨)"): a member of the frame's line editor
// family with the quantity, the unit cost and the sale price of one line.
#pragma once
#include "frame/LineEditor.h"

class TF_Kcdb_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Kcdb_Sele(QWidget *parent = nullptr);

    QLineEdit *tsj; // the sale price, shown read-only in place of the cost with basis "1"
    QLabel *labSj;  // its caption "售价："

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    void loadHistory() override {}
    void activateMember() override;
};
