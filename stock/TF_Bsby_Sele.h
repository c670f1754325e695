// The loss and overflow line editor ("商品信息(商品报损)" / "商品信息(商品报溢)"): a member of
// the frame's line editor family with the quantity and the note of one line.
#pragma once
#include "frame/LineEditor.h"

class TF_Bsby_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Bsby_Sele(QWidget *parent = nullptr);

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    void loadHistory() override {}
    void writeLine(Database &db, const QString &number, const DocumentLine &line) override;
    void activateMember() override;
};
