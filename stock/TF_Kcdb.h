// "库存调拨": goods moved from one warehouse into another. Lines are written as they are
// keyed, the header on save; the second tab lists the transfers waiting for audit, the
// third queries the audited ones. The frame does the rest.
#pragma once
#include "frame/WarehouseDocumentWindow.h"
#include "stock/Transfer.h"

class QToolButton;
class StockQueryTab;
class TF_Kcdb_Add;
class TF_Kcdb_Import;
class TF_Kcdb_Sele;
class TF_ModiDate;

class TF_Kcdb : public WarehouseDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Kcdb(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;
    // Audits one document; "" when audited (or nothing to do, or the operator stopped), else why not.
    QString checkDj(const QString &billNo);
    // Fills the report for the number: flag "1" from the window, "2" from the stored document.
    void setPrinPara(const QString &billNo, const QString &flag, report::Report &rep);
    void openImport(); // "从Excel导入库存调拨单(&E)"

    // Header controls (established names).
    QComboBox *comCkOut; // "调出仓库："
    QComboBox *comCkIn;  // "调入仓库："
    QDateEdit *dateDb;   // "调拨日期："
    QToolButton *btnImport; // "导入、导出", kept hidden
    StockQueryTab *queryTab;

    QString warehouseSn() const override;
    stock::TransferHeader currentHeader() const;

    TF_Kcdb_Add *picker();
    TF_Kcdb_Sele *editor();

protected:
    QString addByBarcode(const QString &code, bool refuseRepeats) override;
    void updateBottomJe() override;
    QString auditDocument(const QString &number) override { return checkDj(number); }
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    HeaderChanger *headerChanger() override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;
    bool mayPrintEntry() override;

private:
    void setPriceColumns();

    TF_Kcdb_Add *m_picker = nullptr;
    TF_Kcdb_Sele *m_editor = nullptr;
    TF_ModiDate *m_changer = nullptr;
};
