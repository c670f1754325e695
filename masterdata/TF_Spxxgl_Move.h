// "商品类别移动": moves the goods list's current category, with its branch and goods, under,
// after or before the category chosen in the dialog's own tree.
#pragma once
#include "frame/MasterDialog.h"

class CategoryTree;
class QComboBox;
class QLabel;

class TF_Spxxgl_Move : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Move(int movedKey, QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    bool btnOKClick(); // "确定移动"; true when moved

public:
    QLabel *lMoved;  // name of the moved category
    QLabel *lTarget; // "所选类别：" name of the target
    CategoryTree *tree;
    QComboBox *comLb;

private:
    int m_movedKey;
};
