// The stocktake line editor ("盘点商品设置"): a member of the frame's line editor family
// with the counted quantity of one goods against its book stock.
#pragma once
#include "frame/LineEditor.h"

class TF_Kcpd_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Kcpd_Sele(QWidget *parent = nullptr);

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    void loadHistory() override {}
    void writeLine(Database &db, const QString &number, const DocumentLine &line) override;
    void activateMember() override { tsl->selectAll(); }
};
