// The report designer: bands (title, page header, master data, page footer, summary) with
// positioned objects (text, data field, line, image, barcode) that the operator moves with the
// mouse, adds, edits and deletes; "保存" writes the template file.
#pragma once
#include "platform/ReportTemplate.h"

#include <QDialog>
#include <QGraphicsObject>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QLineEdit;
class QSpinBox;
class QGraphicsView;
class QLabel;

namespace report {

class ReportDesigner;

// One object of a band on the design surface. Its position is kept in the template as it moves.
class DesignerItem : public QGraphicsObject {
    Q_OBJECT
public:
    DesignerItem(ReportDesigner *designer, int band, int object);
    int bandIndex() const { return m_band; }
    int objectIndex() const { return m_object; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    ReportDesigner *m_designer;
    int m_band;
    int m_object;
};

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // Opens the template file at path; a missing or unreadable file opens an empty A4 design
    // that "保存" writes under that path.
    explicit ReportDesigner(const QString &path, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    QString path() const { return m_path; }
    ReportTemplate &reportTemplate() { return m_template; }
    bool isModified() const { return m_modified; }
    // Scene units per millimetre.
    static double unit();

    // Editing (toolbar and tests). Bands are addressed by kind; objects by index in their band.
    int bandIndex(BandKind kind) const;
    void addBand(BandKind kind);
    void removeBand(BandKind kind);
    void setBandHeight(BandKind kind, double heightMm);
    // Adds an object of that kind to the band (created when missing) and selects it; its index.
    int addObject(ObjectKind kind, BandKind band);
    void setObject(BandKind band, int index, const ReportObject &object);
    const ReportObject *object(BandKind band, int index) const;
    void selectObject(BandKind band, int index);
    void deleteSelected();
    DesignerItem *itemFor(BandKind band, int index) const;
    // The band's top edge on the design surface, in scene units.
    double bandTop(int bandIndex) const;

    bool save();

public slots:
    void editSelected();    // property dialog of the selected object
    void editBand();        // height and dataset of the selected object's band (or a chosen one)
    void editPage();        // paper, margins, font
    void editVariables();   // the template's own variables
    void reject() override; // asks to save changes

private:
    friend class DesignerItem;
    void rebuild();
    void objectMoved(DesignerItem *item);
    DesignerItem *selectedItem() const;
    void addWithDialog(ObjectKind kind);
    BandKind currentBand() const;
    void markModified();

    QString m_path;
    ReportTemplate m_template;
    bool m_modified = false;
    bool m_rebuilding = false;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QLabel *m_status = nullptr;
    QVector<DesignerItem *> m_items;
};

// Edits one object's properties; the dialog of the designer (kept apart so it can be tested).
class ObjectDialog : public QDialog {
    Q_OBJECT
public:
    ObjectDialog(const ReportObject &object, QWidget *parent = nullptr);
    ReportObject result() const;

private:
    ReportObject m_object;
    QLineEdit *m_name, *m_text, *m_field, *m_dataset, *m_frame, *m_file;
    QDoubleSpinBox *m_x, *m_y, *m_w, *m_h, *m_size, *m_lineWidth;
    QSpinBox *m_decimals;
    QComboBox *m_align, *m_aggregate, *m_symbology;
    QCheckBox *m_bold, *m_wrap, *m_showText, *m_hideEmpty;
};

} // namespace report
