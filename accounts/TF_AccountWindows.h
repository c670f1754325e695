// The four account-document windows and their entry dialogs, each the shared window or
// dialog on its kind.
#pragma once
#include "accounts/AccountDocumentDialog.h"
#include "accounts/AccountDocumentWindow.h"

class TF_Yskdj : public AccountDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Yskdj(QWidget *parent = nullptr) : AccountDocumentWindow(ReceivableKind(), parent) {}
};
class TF_Yfkdj : public AccountDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Yfkdj(QWidget *parent = nullptr) : AccountDocumentWindow(PayableKind(), parent) {}
};
class TF_Ysksk : public AccountDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Ysksk(QWidget *parent = nullptr) : AccountDocumentWindow(CollectionKind(), parent) {}
};
class TF_Yfkfk : public AccountDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Yfkfk(QWidget *parent = nullptr) : AccountDocumentWindow(PaymentKind(), parent) {}
};

// Registers the four windows with the rights of their main-window buttons.
void registerAccountsWindows();
