// "库存盘点": the counted quantities of goods of one warehouse on one day. Lines are
// written as they are picked, the header on save; the second tab lists the stocktakes
// waiting for audit, the third queries the audited ones, cancels one, and un-posts every
// other document dated after the latest stocktake. The frame does the rest.
#pragma once
#include "frame/WarehouseDocumentWindow.h"
#include "stock/Stocktake.h"

class QLabel;
class StockQueryTab;
class TF_Kcpd_Add;
class TF_Kcpd_Sele;
class TF_ModiDate;

class TF_Kcpd : public WarehouseDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Kcpd(QWidget *parent = nullptr);

    // Every opening and the save's reset: a new document whose number is freshly drawn
    // (the operator's lines left under it go).
    void FormActivate() override;
    void initTab();
    void btnOKClick() override;
    // Audits one document; "" when audited (or nothing to do), else why not.
    QString checkDj(const QString &billNo);
    void btnUnChkAllClick(); // "取消盘点之后的全部单据"
    void openImport();       // "盘点数据导入"
    // Fills the report for the number: flag "1" from the window, "2" from the stored document.
    void setPrinPara(const QString &billNo, const QString &flag, report::Report &rep);

    // Header controls (established names).
    QComboBox *comCk;   // "盘点仓库："
    QDateEdit *datePd;  // "盘点日期："
    QPushButton *btnImport; // "盘点数据导入"
    StockQueryTab *queryTab;
    QLineEdit *tkey;          // the query tab's key
    QLabel *labKey;           // "单据编号信息：" / "商品名称编号："
    QPushButton *btnUnChkAll; // "取消盘点之后的全部单据"

    QString warehouseSn() const override;

protected:
    QString addByBarcode(const QString &, bool) override { return {}; }
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    QString auditDocument(const QString &number) override { return checkDj(number); }
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    HeaderChanger *headerChanger() override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;

private:
    TF_Kcpd_Add *m_picker = nullptr;
    TF_Kcpd_Sele *m_editor = nullptr;
    TF_ModiDate *m_changer = nullptr;
};
