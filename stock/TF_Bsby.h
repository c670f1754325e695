// "商品报损/报溢": goods written off (loss) or found (overflow) in one warehouse, valued at
// its cost. The operator chooses the kind per document; lines are written as they are
// picked, the header on save; the second tab lists both kinds waiting for audit, the third
// queries the audited documents of the kind chosen there. The frame does the rest.
#pragma once
#include "frame/WarehouseDocumentWindow.h"
#include "stock/LossOverflow.h"

class QLabel;
class StockQueryTab;
class TF_Bsby_Add;
class TF_Bsby_Sele;
class TF_ModiDate;

class TF_Bsby : public WarehouseDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Bsby(QWidget *parent = nullptr);

    void FormActivate() override;
    void initTab();
    // The document type was chosen: title, date label, today, a new number, the lines.
    void comDjlxPropertiesChange(int index);
    void btnOKClick() override;
    void show_Add_Form() override;
    // Fills the report of the number: from the window, or from the stored document.
    void setPrinPara(const QString &billNo, bool stored, report::Report &rep);

    // Header controls (established names).
    QComboBox *comDjlx; // "单据类型：": "商品报损", "商品报溢"
    QComboBox *comCk;   // "仓库："
    QLabel *labDate;    // "报损日期：" / "报溢日期："
    QDateEdit *dateBs;
    QLabel *labTitle;
    // The query tab with its type, key and advanced conditions.
    StockQueryTab *queryTab;
    QComboBox *comType;
    QLabel *labKey;
    QLineEdit *tkey;

    QString warehouseSn() const override;
    const DocumentKind &kindOf(const QString &number) const override { return stock::lossKindOf(number); }

protected:
    QString addByBarcode(const QString &, bool) override { return {}; }
    void updateBottomJe() override;
    QString auditDocument(const QString &number) override;
    QString pendingSql(const documents::PendingFilter &f, Params &params) override;
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    HeaderChanger *headerChanger() override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override
    {
        setPrinPara(number, stored, rep);
    }

private:
    const DocumentKind &queryKind() const;
    stock::LossQueryFilter queryFilter(StockQueryTab *tab) const;
    void setQueryCaptions();
    void btnAdvancedClick();

    QString m_ckSn, m_userSn; // the advanced query's codes
    bool m_stocktakeOnly = false;
    TF_Bsby_Add *m_picker = nullptr;
    TF_Bsby_Sele *m_editor = nullptr;
    TF_ModiDate *m_changer = nullptr;
};
