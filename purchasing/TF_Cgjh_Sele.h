// The purchase line editor: a member of the frame's line editor family whose five values
// (quantity, net price, tax rate, gross price, discount) and total follow the receipt's
// rules as the operator types.
#pragma once
#include "frame/LineEditor.h"
#include "purchasing/PurchaseReceipt.h"

class TF_Cgjh_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget *parent = nullptr);

    // Applies the total rule and shows the values.
    void setZje();
    purchasing::LineEditorModel &model() { return m_model; }
    // Shows the model's values in the fields, except the one being typed in.
    void showValues(QLineEdit *typing = nullptr);

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    const DocumentKind &historyKind() const override { return PurchaseReceiptKind(); }
    void takeQuote(const Row &row) override;
    void activateMember() override;

private:
    purchasing::LineEditorModel m_model;
};
