// The line editor of customer returns ("商品信息(销售退货)"): a member of the frame's line
// editor family with the member's price proposal, discount, tax and retail price; the cost is
// taken at the return's date when the line is written, and only the quantity is checked.
#pragma once
#include "frame/LineEditor.h"
#include "sales/SaleLines.h"

class TF_Xsth_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Xsth_Sele(QWidget *parent = nullptr);

    QLineEdit *tdj;  // "退货单价：" (the frame's price field)
    QLineEdit *tlsj; // "零售价："
    QLabel *labLsj;  // its caption

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    void loadHistory() override;
    void writeLine(Database &db, const QString &number, const DocumentLine &line) override;
    void takeHistory(const Row &row) override;
    void takeQuote(const Row &row) override;
    void activateMember() override;

private:
    // The tax price follows price and rate, unrounded.
    void followPrice();

    sales::SaleLine m_confirmed;
};
