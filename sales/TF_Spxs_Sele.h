// The line editor of sales slips ("商品信息(商品销售)"): a member of the frame's line editor
// family with the member's price proposal, discount, tax, total, retail price and cost, the
// customer's purchases of the goods and the customer's quotes.
#pragma once
#include "frame/LineEditor.h"
#include "sales/SaleLines.h"

#include <memory>

class TF_Spxs_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele(QWidget *parent = nullptr);

    QLineEdit *tgsj; // "参考售价：" (the frame's price field)
    QLineEdit *tlsj; // "零售价："
    QLineEdit *tcbj; // "成本价："
    QLabel *lzhj;    // "折后单价：" the discounted net price

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    void loadHistory() override;
    void writeLine(Database &db, const QString &number, const DocumentLine &line) override;
    void takeHistory(const Row &row) override;
    void takeQuote(const Row &row) override;
    void activateMember() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the model's values in every field but the one being typed.
    void showValues(QLineEdit *typing = nullptr);
    bool costShown() const;

    std::unique_ptr<sales::SaleLineEditor> m_model;
    sales::SaleLine m_confirmed;
};
