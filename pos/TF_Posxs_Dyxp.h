// "补打当天小票": the sales of a period (today when it opens), every till's, with the lines of
// the chosen one; its receipt is printed again, one copy.
#pragma once
#include "pos/PosSaleLists.h"

class TF_Posxs_Dyxp : public PosSaleLists {
    Q_OBJECT
public:
    explicit TF_Posxs_Dyxp(QWidget *parent = nullptr);

public slots:
    void btnSearchClick() { search(); }
    void btnPrinClick();

protected:
    pos::Statement listStatement() const override;
    pos::Statement linesStatement(const QString &no) const override;
};
