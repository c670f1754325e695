// "条码打印": a queue of goods with the number of barcode labels for each, kept between runs;
// goods are added by code or picked from a list that the goods box filters as it is typed;
// printing expands the queue into one label per row of the label template "txm".
#pragma once
#include <QDialog>

class ListGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SharedQuery;

class TF_Tmdy : public QDialog {
    Q_OBJECT
public:
    explicit TF_Tmdy(QWidget *parent = nullptr);
    ~TF_Tmdy() override;

    QPushButton *btnModi, *btnDel, *btnExit, *btnPrint, *btnSet;
    QLineEdit *edtGoods;  // "输入要添加商品的相关信息进行查找(F2)："
    QToolButton *btnPick; // opens the picker while the goods box is empty
    QLineEdit *edtSl;     // "打印数量(F3)："
    QPushButton *btnAdd;  // "增加(F4)"
    ListGrid *cxGrid1;    // the queue
    QFrame *pnlGoods;     // the goods picker, hidden until used
    QLabel *lblNote;
    ListGrid *cxGoods;
    QPushButton *btnOK, *btnCancel;

    bool pickerShown() const;

public slots:
    void FormActivate();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnPrintClick();
    void btnSetClick();
    void btnPickClick();
    void btnOKClick(); // takes the selected goods of the picker
    void showPicker();
    void hidePicker();
    void filterPicker();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // F2 to F5 and Esc, wherever the focus is; true when the key was the window's.
    bool handleKey(int key);
    int quantity() const;
    void reloadQueue();
    void readyForNext(); // empties the goods box and puts the cursor in it
    void placePicker();

    SharedQuery *m_queue;
    SharedQuery *m_goods;
};

// "条码数量": the number of labels of one queued goods.
class TF_Tmdy_Modi : public QDialog {
    Q_OBJECT
public:
    TF_Tmdy_Modi(qint64 queueId, const QString &goodsCode, double count, QWidget *parent = nullptr);

    QLineEdit *edtCode; // "商品编号："
    QLineEdit *edtSl;   // "条码数量："
    QPushButton *btnSave, *btnExit;

public slots:
    void btnSaveClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    qint64 m_queueId;
};

// "Tmdy" in the window registry, behind the right qtcz 18.
void registerLabelWindow();
