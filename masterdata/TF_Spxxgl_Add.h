// "增加商品": adds one goods item, optionally with an opening stock in one warehouse and a
// picture. Opened from the goods list (FormFlag "spxxgl") it stays open for the next item;
// opened for a document (addForDocument) it closes after one save and hands the code back.
#pragma once
#include "masterdata/GoodsData.h"
#include "frame/MasterDialog.h"

#include <QHash>
#include <QVector>

class CategoryTree;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

class TF_Spxxgl_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Add(QWidget *parent = nullptr);
    ~TF_Spxxgl_Add() override;
    QString callerCode() const { return m_callerCode; }

    // Opened for a document: the dialog closes after one goods and hands its code back;
    // withStock asks for opening stock (a document that brings the goods in does not).
    QString addForDocument(bool withStock);

    QString ChosenClassSn;
    int ChosenClassCid = 0;
    QString CameraPictureName;

    // The goods as the fields hold it.
    goods::NewGoods currentGoods() const;
    bool isCategoryPanelShown() const;

public slots:
    void FormActivate() override;
    void btnClassClick();          // shows the category panel
    virtual void chooseCategory(); // "确认" / double click on a node
    void hideCategoryPanel();      // "退出" of the panel
    void applyBarcodeRule();       // after choosing a category and every key released in g_sn
    void comTcblChange();          // commission kind
    void ComDwChange();            // "增加新单位..." opens the unit manager
    void btnGgxhClick();
    void btnColorClick();
    void btnUploadClick();                   // "操作": the photo dialog on the goods code
    void takePhotoClick();                   // "拍照(&X)"
    void browsePicture(const QString &file); // "浏览(&Y)" with the chosen file
    virtual void clearPictureClick();        // "清除(&Z)"
    void showWarehousePanel();
    virtual bool btnOKClick(); // "保存(F5)"; true when saved

signals:
    // A goods saved while the dialog stays open for the next (opened from the goods list).
    void goodsAdded(const QString &code);

public:
    QLineEdit *gc_name;
    QToolButton *btnClass;
    QLineEdit *g_sn, *g_sptm, *g_name;
    QCheckBox *chkAlert;
    QComboBox *comGgxh, *ComDw, *comColor;
    QToolButton *btnGgxh, *btnColor;
    QLineEdit *g_zdkc;
    QLineEdit *g_jj, *g_sj, *g_lsj;
    QLabel *lLsj, *lLsjNote;
    QComboBox *comTcbl;
    QLineEdit *tTcbl;
    QLabel *lTctxt, *lTcbl;
    QCheckBox *chkGdcbj;
    QLabel *lKc;
    QLineEdit *g_kc;
    QFrame *RzPanel_Ck;
    QComboBox *comCk;
    QLineEdit *g_sccs, *g_bz;
    QLineEdit *tpic;
    QLabel *Image_Pic;
    QToolButton *btnUpload;
    QFrame *panelClass;
    CategoryTree *tree;

protected:
    // The modify dialog shares the form: its own caller code, the same fields.
    TF_Spxxgl_Add(const QString &callerCode, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;
    void fillLists();
    void loadPreview(const QString &file);
    QGridLayout *m_form = nullptr;
    QString m_browsedFile;

private:
    void build();
    void resetFields(bool keepUnitColourWarehouse);
    void fillCopy(qint64 goodsId);
    QString m_callerCode;
    QString m_optFlag;
    bool m_forDocument = false;
    bool m_documentStock = true;
    QString m_added;
    // Keyed entry: Enter in a field moves to the next shown and enabled one, in the order of
    // the form (the field of an event's receiver, an editable combo box's own line too).
    QVector<QWidget *> m_enterOrder;
    QHash<QObject *, int> m_enterIndex;
    void setEnterOrder(const QVector<QWidget *> &fields);
    void enterNext(int from);
};

extern TF_Spxxgl_Add *F_Spxxgl_Add;
