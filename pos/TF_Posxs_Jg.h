// "解挂": the held sales of a period with their lines; a chosen one is taken back into the
// checkout's cart under its own number (its member applied again), deleted or printed.
#pragma once
#include "pos/PosSaleLists.h"

class QLineEdit;

class TF_Posxs_Jg : public PosSaleLists {
    Q_OBJECT
public:
    explicit TF_Posxs_Jg(QWidget *parent = nullptr);

public slots:
    void btnSearchClick();
    void btnDeleClick();
    void btnJgClick();
    void printList(bool summary);

public:
    QLineEdit *tkey;

protected:
    pos::Statement listStatement() const override;
    pos::Statement linesStatement(const QString &no) const override;
};
