// The line editors of the split and the bundle, members of the frame's line editor family:
// "商品信息(商品拆分)" keys a result with its cost and the warehouse it goes into,
// "商品信息(商品捆绑)" a component with its cost, taken from the stock of its warehouse.
#pragma once
#include "frame/LineEditor.h"

class QComboBox;

class TF_Cfkb_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Cfkb_Sele(QWidget *parent = nullptr);
    QComboBox *comCk; // "入库仓库："
    QLabel *labHint;

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    void writeLine(Database &db, const QString &number, const DocumentLine &line) override;
    void activateMember() override;

private:
    // The cost of the goods in the chosen warehouse at the document's date, and its stock there.
    void comCkChange();
    bool m_loading = false;
};

class TF_Cfkb_Sele2 : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Cfkb_Sele2(QWidget *parent = nullptr);

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    void writeLine(Database &db, const QString &number, const DocumentLine &line) override;
    void activateMember() override;

private:
    QString m_warehouseSn; // the component's warehouse
};
