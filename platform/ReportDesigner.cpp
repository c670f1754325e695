// The report designer window and its object property dialog.
#include "platform/ReportDesigner.h"

#include "platform/Messages.h"
#include "platform/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOptionGraphicsItem>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// The strip exists only on the design surface and is no part of a band's stored height. bandTop()
// adds one for each band, so any code turning a scene position into band millimetres has to go
// through bandTop().
constexpr double kCaption = 5.0; // mm: the grey strip naming each band
constexpr double kGrid = 0.5;    // mm: objects snap to this grid

// Rounds to the nearest grid step: 2.2 / 0.5 = 4.4 rounds to 4 and gives 2.0, while 2.3 / 0.5 =
// 4.6 rounds to 5 and gives 2.5.
double snap(double v) { return std::round(v / kGrid) * kGrid; }

// Sets the order of the add and remove entries in the band menu only; the order on the surface
// comes from the enum values, by which rebuild() sorts.
const BandKind kAllBands[] = {BandKind::Title, BandKind::PageHeader, BandKind::MasterData, BandKind::PageFooter,
                              BandKind::Summary};

QString objectCaption(ObjectKind k)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point
    // here when a kind is added.
    switch (k) {
    case ObjectKind::Text:
        return QStringLiteral("文本");
    case ObjectKind::Field:
        return QStringLiteral("数据字段");
    case ObjectKind::Line:
        return QStringLiteral("线条");
    case ObjectKind::Image:
        return QStringLiteral("图片");
    case ObjectKind::Barcode:
        return QStringLiteral("条码");
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------- item

DesignerItem::DesignerItem(ReportDesigner *designer, int band, int object)
    : m_designer(designer), m_band(band), m_object(object)
{
    // Without ItemSendsGeometryChanges Qt would not report position changes to itemChange(), and
    // dragging would neither snap nor reach the template.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setCursor(Qt::SizeAllCursor);
}

// The item stores only its band and object index and reads the object from the template at each
// call. Whatever reorders or removes bands or objects must therefore be followed by rebuild(), or
// the indexes point at something else.
QRectF DesignerItem::boundingRect() const
{
    const auto &o = m_designer->m_template.bands.at(m_band).objects.at(m_object);
    const double k = ReportDesigner::unit();
    QRectF r(0, 0, o.w * k, o.h * k);
    // A line may have a negative width or height, so the rectangle is normalized first: a width of
    // -10 mm gives x from about -37.8 to 0 pixels. The 2 pixel margin holds the outlines and gives
    // a flat line, whose height is 0, an area that is not empty.
    return r.normalized().adjusted(-2, -2, 2, 2);
}

void DesignerItem::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const auto &t = m_designer->m_template;
    const auto &o = t.bands.at(m_band).objects.at(m_object);
    const double k = ReportDesigner::unit();
    // The object is turned into the same DrawItem that printing uses, placed at 0,0 because the
    // item's own scene position already holds x and y.
    DrawItem d;
    // No dataset is read in the designer, so a field is drawn as text showing its name in brackets
    // instead of a value.
    d.kind = o.kind == ObjectKind::Field ? ObjectKind::Text : o.kind;
    d.rect = QRectF(0, 0, o.w, o.h);
    // An empty family or a size of 0 means the template's default, so changing the page font also
    // changes these objects.
    d.font = QFont(o.fontFamily.isEmpty() ? t.fontFamily : o.fontFamily);
    d.font.setPointSizeF(o.fontSize > 0 ? o.fontSize : t.fontSize);
    d.font.setBold(o.bold);
    d.align = o.align;
    d.wrap = o.wrap;
    d.frame = o.frame;
    d.lineWidth = o.lineWidth;
    d.symbology = o.symbology;
    d.showText = o.showText;
    switch (o.kind) {
    case ObjectKind::Text:
        d.text = o.text;
        break;
    case ObjectKind::Field:
        // A plain field "je" shows as [je]; with the aggregate "sum" it shows as [sum:je].
        d.text = QLatin1Char('[') + (o.aggregate.isEmpty() ? QString() : o.aggregate + QLatin1Char(':')) + o.field
                 + QLatin1Char(']');
        break;
    case ObjectKind::Barcode:
        // A placeholder cannot be encoded; sample digits show the bars' size.
        d.text = o.text.contains(QLatin1Char('[')) ? QStringLiteral("690123456789") : o.text;
        break;
    case ObjectKind::Image:
        if (!o.imageData.isEmpty())
            d.image.loadFromData(o.imageData);
        break;
    case ObjectKind::Line:
        break;
    }
    paintItem(*p, d, k);
    // With no image data, or data that cannot be decoded, nothing would be visible to click or
    // drag, so a dotted box with a caption stands in. Pen width 0 is a cosmetic pen, one pixel
    // wide at any zoom.
    if (o.kind == ObjectKind::Image && d.image.isNull()) {
        p->setPen(QPen(Qt::gray, 0, Qt::DotLine));
        p->drawRect(QRectF(0, 0, o.w * k, o.h * k));
        p->drawText(QRectF(0, 0, o.w * k, o.h * k), Qt::AlignCenter, QStringLiteral("图片"));
    }
    // Texts and fields often have no frame of their own; the dotted outline shows how much room
    // they take. It is drawn here and not put in the DrawItem, so it is never part of the object's
    // frame.
    if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Field) {
        p->setPen(QPen(QColor(180, 180, 180), 0, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(0, 0, o.w * k, o.h * k));
    }
    // The dashes run one pixel inside boundingRect(). Drawing beyond that rectangle would leave
    // traces behind when the item moves, as Qt repaints only the area it names.
    if (isSelected()) {
        p->setPen(QPen(QColor(0, 90, 200), 0, Qt::DashLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(boundingRect().adjusted(1, 1, -1, -1));
    }
}

QVariant DesignerItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt uses the returned point in place of the proposed one, which is how the snap and the
    // limits take hold while dragging. During rebuild() the check is skipped, so stored positions
    // are shown as they are, even off the grid.
    if (change == ItemPositionChange && !m_designer->m_rebuilding) {
        // Objects stay inside their band, on the grid.
        const auto &t = m_designer->m_template;
        const auto &b = t.bands.at(m_band);
        const auto &o = b.objects.at(m_object);
        const double k = ReportDesigner::unit();
        const double top = m_designer->bandTop(m_band);
        QPointF p = value.toPointF();
        // From scene pixels to millimetres inside the band. With a band top of 75.6, the point
        // (40, 100) gives 40 / 3.78 = 10.6, snapped to 10.5, and 24.4 / 3.78 = 6.5. In a 10 mm
        // band an object 5 mm high is then held at y = 5.
        double x = snap(p.x() / k), y = snap((p.y() - top) / k);
        // A negative size reaches left of or above the origin, so the origin must keep that
        // distance: a line with w = -20 cannot go below x = 20.
        const double minX = std::max(0.0, -std::min(o.w, 0.0)), minY = std::max(0.0, -std::min(o.h, 0.0));
        // An object wider than the content area would make the upper limit smaller than the lower
        // one, which std::clamp does not allow. The inner max keeps the limits in order and pins
        // such an object at minX; the next line does the same for height.
        x = std::clamp(x, minX, std::max(minX, t.contentWidth() - std::max(o.w, 0.0)));
        y = std::clamp(y, minY, std::max(minY, b.height - std::max(o.h, 0.0)));
        return QPointF(x * k, top + y * k);
    }
    // This second notice comes once the position is applied, so objectMoved() can read it from
    // pos().
    if (change == ItemPositionHasChanged && !m_designer->m_rebuilding)
        m_designer->objectMoved(this);
    return QGraphicsObject::itemChange(change, value);
}

void DesignerItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mouseDoubleClickEvent(event);
    setSelected(true);
    // Queued, because accepting the dialog ends in rebuild(), which deletes this item. A direct
    // call would return into the event handler of a deleted object.
    QMetaObject::invokeMethod(m_designer, &ReportDesigner::editSelected, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- designer

double ReportDesigner::unit() { return 96.0 / 25.4; }

// Loads the template, or starts from an empty A4 page, then builds the toolbar, scene and status
// line. The first rebuild() must come last, as it needs both the template and the scene.
ReportDesigner::ReportDesigner(const QString &path, QWidget *parent) : QDialog(parent), m_path(path)
{
    setWindowTitle(QStringLiteral("报表设计 - ") + QFileInfo(path).completeBaseName());
    QString error;
    if (auto t = ReportTemplate::load(path, &error))
        m_template = *t;
    else
        m_template = ReportTemplate::emptyA4();

    auto *bar = new QToolBar(this);
    // Takes a lambda or a member function pointer; passing this as the receiver ties the
    // connection to the designer's lifetime.
    auto action = [&](const QString &text, auto slot) { return bar->addAction(text, this, slot); };
    // save() shows its own error box, so only success is reported here.
    action(QStringLiteral("保存(&S)"), [this] {
        if (save())
            Messages::info(QStringLiteral("保存成功！"));
    });
    bar->addSeparator();
    action(QStringLiteral("文本"), [this] { addWithDialog(ObjectKind::Text); });
    action(QStringLiteral("数据字段"), [this] { addWithDialog(ObjectKind::Field); });
    action(QStringLiteral("线条"), [this] { addWithDialog(ObjectKind::Line); });
    action(QStringLiteral("图片"), [this] { addWithDialog(ObjectKind::Image); });
    action(QStringLiteral("条码"), [this] { addWithDialog(ObjectKind::Barcode); });
    bar->addSeparator();
    action(QStringLiteral("属性"), &ReportDesigner::editSelected);
    action(QStringLiteral("删除"), &ReportDesigner::deleteSelected);
    bar->addSeparator();
    auto *bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("带区"));
    bandButton->setPopupMode(QToolButton::InstantPopup);
    auto *bandMenu = new QMenu(bandButton);
    for (BandKind k : kAllBands) {
        // The kind is captured by value because the action fires long after the loop has ended.
        bandMenu->addAction(QStringLiteral("添加") + bandCaption(k), this, [this, k] { addBand(k); });
    }
    bandMenu->addSeparator();
    for (BandKind k : kAllBands)
        bandMenu->addAction(QStringLiteral("删除") + bandCaption(k), this, [this, k] { removeBand(k); });
    bandMenu->addSeparator();
    bandMenu->addAction(QStringLiteral("带区属性"), this, &ReportDesigner::editBand);
    bandButton->setMenu(bandMenu);
    bar->addWidget(bandButton);
    action(QStringLiteral("页面设置"), &ReportDesigner::editPage);
    action(QStringLiteral("变量"), &ReportDesigner::editVariables);
    bar->addSeparator();
    // Leaves through reject(), so the question about unsaved changes is asked here too.
    action(QStringLiteral("关闭"), &ReportDesigner::reject);

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setRenderHint(QPainter::TextAntialiasing);
    // Dragging over an empty spot selects several objects at once. deleteSelected() handles them
    // all, while the property dialog takes a single one.
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setBackgroundBrush(QColor(128, 128, 128));
    m_status = new QLabel(this);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(bar);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_status);
    // Keeps the status line on the selected object. It relies on the item's indexes matching the
    // template at the moment the signal arrives.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        if (auto *it = selectedItem()) {
            const auto &o = m_template.bands.at(it->bandIndex()).objects.at(it->objectIndex());
            m_status->setText(QStringLiteral(" %1  %2  X %3 mm  Y %4 mm  宽 %5 mm  高 %6 mm")
                                  .arg(bandCaption(m_template.bands.at(it->bandIndex()).kind), objectCaption(o.kind))
                                  .arg(o.x)
                                  .arg(o.y)
                                  .arg(o.w)
                                  .arg(o.h));
        } else {
            m_status->setText(QString());
        }
    });
    resize(1000, 760);
    rebuild();
}

// The scene dies with the dialog's children and reports its emptied selection on the way;
// by then the designer is no longer whole, so it stops listening first.
ReportDesigner::~ReportDesigner() { disconnect(m_scene, nullptr, this, nullptr); }

// Returns the first band of the kind, or -1. Callers keep the kind and ask again after a
// rebuild(), since sorting can change a band's index.
int ReportDesigner::bandIndex(BandKind kind) const
{
    for (int i = 0; i < m_template.bands.size(); ++i)
        if (m_template.bands.at(i).kind == kind)
            return i;
    return -1;
}

// Gives the scene y, in pixels, of a band's white area, just below its caption strip. With heights
// 10 and 6, band 0 starts at 5 mm and band 1 at 5 + 10 + 5 = 20 mm, about 75.6 pixels. An index
// equal to the band count gives the point one strip height below the last band.
double ReportDesigner::bandTop(int bandIndex) const
{
    double y = 0;
    for (int i = 0; i < bandIndex && i < m_template.bands.size(); ++i)
        y += kCaption + m_template.bands.at(i).height;
    return (y + kCaption) * unit();
}

// Draws the whole surface again from the template. Every item is deleted and made anew, so the
// selection is lost and any DesignerItem pointer held from before is invalid; callers that want a
// selection afterwards set it again.
void ReportDesigner::rebuild()
{
    // Placing the new items triggers itemChange(); the flag keeps that from snapping them or
    // marking the template as modified.
    m_rebuilding = true;
    // Bands print in a fixed order; the design surface shows them in that order too.
    std::stable_sort(m_template.bands.begin(), m_template.bands.end(),
                     [](const ReportBand &a, const ReportBand &b) { return int(a.kind) < int(b.kind); });
    // The scene owns the items and deletes them here, so the pointers in m_items dangle until the
    // next line drops them.
    m_scene->clear();
    m_items.clear();
    const double k = unit();
    const double w = m_template.contentWidth() * k;
    for (int i = 0; i < m_template.bands.size(); ++i) {
        const auto &b = m_template.bands.at(i);
        const double top = bandTop(i);
        auto *cap =
            m_scene->addRect(QRectF(0, top - kCaption * k, w, kCaption * k), QPen(Qt::NoPen), QColor(215, 222, 232));
        // Strips and white areas lie at -2 and labels at -1, so the objects, at the default 0,
        // stay on top and receive the mouse.
        cap->setZValue(-2);
        QString caption =
            bandCaption(b.kind) + QStringLiteral("  ") + QString::number(b.height) + QStringLiteral(" mm");
        if (b.kind == BandKind::MasterData)
            caption += QStringLiteral("  数据集：") + b.datasetName();
        auto *label = m_scene->addSimpleText(caption);
        label->setPos(4, top - kCaption * k + 2);
        label->setZValue(-1);
        auto *area = m_scene->addRect(QRectF(0, top, w, b.height * k), QPen(QColor(160, 160, 160), 0), Qt::white);
        area->setZValue(-2);
        for (int j = 0; j < b.objects.size(); ++j) {
            auto *item = new DesignerItem(this, i, j);
            item->setPos(b.objects.at(j).x * k, top + b.objects.at(j).y * k);
            m_scene->addItem(item);
            m_items.push_back(item);
        }
    }
    // The height adds 10 to make up for the start at -10, so the scene ends at bandTop(count), 5
    // mm below the last band. A fixed rectangle also stops Qt from growing the scene by itself.
    m_scene->setSceneRect(QRectF(-10, -10, w + 20, bandTop(int(m_template.bands.size())) + 10));
    m_rebuilding = false;
}

// Writes a dragged item's position back to the template. It does not call rebuild(), which would
// delete the item still under the mouse.
void ReportDesigner::objectMoved(DesignerItem *item)
{
    auto &o = m_template.bands[item->bandIndex()].objects[item->objectIndex()];
    const double k = unit();
    // Dividing pixels by the scale leaves tiny rounding errors; snapping again removes them, so
    // the comparison below does not take an unmoved object for a changed one.
    const double x = snap(item->pos().x() / k);
    const double y = snap((item->pos().y() - bandTop(item->bandIndex())) / k);
    if (x != o.x || y != o.y) {
        o.x = x;
        o.y = y;
        markModified();
    }
}

// The flag makes reject() ask before closing and is cleared by a successful save().
void ReportDesigner::markModified() { m_modified = true; }

// Keeps to one band per kind: a kind already present is left as it is. The new band goes to the
// end of the list and rebuild() sorts it into place.
void ReportDesigner::addBand(BandKind kind)
{
    if (bandIndex(kind) >= 0)
        return;
    ReportBand b;
    b.kind = kind;
    b.height = kind == BandKind::MasterData ? 6 : 10;
    m_template.bands.push_back(b);
    markModified();
    rebuild();
}

// Asks only when objects would be lost with the band; an empty one goes at once, and a kind that
// is not there is ignored.
void ReportDesigner::removeBand(BandKind kind)
{
    const int i = bandIndex(kind);
    if (i < 0)
        return;
    if (!m_template.bands.at(i).objects.isEmpty()
        && !Messages::ask(QStringLiteral("确定要删除") + bandCaption(kind) + QStringLiteral("带区及其中的对象吗？")))
        return;
    m_template.bands.removeAt(i);
    markModified();
    rebuild();
}

void ReportDesigner::setBandHeight(BandKind kind, double heightMm)
{
    const int i = bandIndex(kind);
    if (i < 0)
        return;
    auto &b = m_template.bands[i];
    // Heights follow the grid and never go below 1 mm: 12.3 becomes 12.5, and 0.2 snaps to 0 and
    // is raised to 1. The objects in the band are not moved.
    b.height = std::max(1.0, snap(heightMm));
    markModified();
    rebuild();
}

// Adds an object with default text and size, creating the band if needed, selects it and returns
// its index within the band.
int ReportDesigner::addObject(ObjectKind kind, BandKind band)
{
    if (bandIndex(band) < 0)
        addBand(band);
    // Looked up only now, because addBand() may have sorted the bands.
    const int bi = bandIndex(band);
    auto &b = m_template.bands[bi];
    ReportObject o;
    o.kind = kind;
    // The number counts the band's objects of every kind, so a line added after two texts gets the
    // number 3.
    o.name = objectCaption(kind) + QString::number(b.objects.size() + 1);
    o.x = 2;
    o.y = 0.5;
    switch (kind) {
    case ObjectKind::Text:
        o.text = QStringLiteral("文本");
        o.w = 30;
        o.h = 5;
        break;
    case ObjectKind::Field:
        o.w = 30;
        o.h = 5;
        break;
    case ObjectKind::Line:
        o.w = 50;
        // A height of 0 makes the line horizontal.
        o.h = 0;
        o.y = 1;
        break;
    case ObjectKind::Image:
        o.w = 20;
        o.h = 20;
        break;
    case ObjectKind::Barcode:
        o.w = 40;
        o.h = 12;
        o.text = QStringLiteral("[g_sptm]");
        break;
    }
    // The band grows to hold the object plus 0.5 mm below it. An image needs 0.5 + 20 + 0.5 = 21
    // mm, so a 6 mm band becomes 21; a text needs exactly 6 and leaves it alone. A negative height
    // counts as 0, since it reaches upwards.
    b.height = std::max(b.height, o.y + std::max(o.h, 0.0) + 0.5);
    b.objects.push_back(o);
    markModified();
    rebuild();
    // The band is searched again by kind instead of using bi or b, as rebuild() sorts the list
    // they refer to.
    const int index = int(m_template.bands.at(bandIndex(band)).objects.size()) - 1;
    selectObject(band, index);
    return index;
}

// Replaces one object; a missing band or an index out of range is ignored.
void ReportDesigner::setObject(BandKind band, int index, const ReportObject &object)
{
    const int bi = bandIndex(band);
    if (bi < 0 || index < 0 || index >= m_template.bands.at(bi).objects.size())
        return;
    auto &b = m_template.bands[bi];
    b.objects[index] = object;
    // The band only ever grows here: an object at y = 4 with height 5 raises a 6 mm band to 9, but
    // making the object smaller again leaves it at 9.
    b.height = std::max(b.height, object.y + std::max(object.h, 0.0));
    markModified();
    rebuild();
    // rebuild() dropped the selection. Selecting the object again also fills the status line with
    // its new values.
    selectObject(band, index);
}

// The pointer leads into the template's own list, so it holds only until the bands or objects are
// next changed. It is null for a missing band or index.
const ReportObject *ReportDesigner::object(BandKind band, int index) const
{
    const int bi = bandIndex(band);
    if (bi < 0 || index < 0 || index >= m_template.bands.at(bi).objects.size())
        return nullptr;
    return &m_template.bands.at(bi).objects.at(index);
}

// A missing band gives -1, which matches no item, as rebuild() numbers them from 0.
DesignerItem *ReportDesigner::itemFor(BandKind band, int index) const
{
    const int bi = bandIndex(band);
    for (auto *it : m_items)
        if (it->bandIndex() == bi && it->objectIndex() == index)
            return it;
    return nullptr;
}

void ReportDesigner::selectObject(BandKind band, int index)
{
    m_scene->clearSelection();
    if (auto *it = itemFor(band, index)) {
        it->setSelected(true);
        m_view->ensureVisible(it);
    }
}

// With several objects selected this returns the first one Qt lists, and that order is not
// defined.
DesignerItem *ReportDesigner::selectedItem() const
{
    for (auto *g : m_scene->selectedItems())
        if (auto *it = dynamic_cast<DesignerItem *>(g))
            return it;
    return nullptr;
}

// Chooses where a new object goes: the selected object's band, else the data band, else the first
// band. A template with no bands also answers MasterData, and addObject() then creates it.
BandKind ReportDesigner::currentBand() const
{
    if (auto *it = selectedItem())
        return m_template.bands.at(it->bandIndex()).kind;
    return bandIndex(BandKind::MasterData) >= 0 || m_template.bands.isEmpty() ? BandKind::MasterData
                                                                              : m_template.bands.first().kind;
}

void ReportDesigner::deleteSelected()
{
    // The indexes are collected before anything is removed, because rebuild() deletes the items
    // that hold them.
    QVector<QPair<int, int>> gone;
    for (auto *g : m_scene->selectedItems())
        if (auto *it = dynamic_cast<DesignerItem *>(g))
            gone.push_back({it->bandIndex(), it->objectIndex()});
    if (gone.isEmpty())
        return;
    // From the back, so the indexes of the others stay right.
    std::sort(gone.begin(), gone.end(), [](auto a, auto b) { return a > b; });
    for (auto [band, obj] : gone)
        m_template.bands[band].objects.removeAt(obj);
    markModified();
    rebuild();
}

// The object is added first so the dialog opens on its defaults. Cancelling keeps it with those
// defaults.
void ReportDesigner::addWithDialog(ObjectKind kind)
{
    const BandKind band = currentBand();
    const int index = addObject(kind, band);
    ObjectDialog dlg(*object(band, index), this);
    if (dlg.exec() == QDialog::Accepted)
        setObject(band, index, dlg.result());
}

void ReportDesigner::editSelected()
{
    auto *it = selectedItem();
    if (!it)
        return;
    // Kind and index are noted before the dialog opens, as setObject() finds the object by them
    // and its rebuild() deletes the item.
    const BandKind band = m_template.bands.at(it->bandIndex()).kind;
    const int index = it->objectIndex();
    ObjectDialog dlg(m_template.bands.at(it->bandIndex()).objects.at(index), this);
    // The answer comes from exec(); result() here is ObjectDialog's own and returns the edited
    // object, not QDialog's number.
    if (dlg.exec() == QDialog::Accepted)
        setObject(band, index, dlg.result());
}

void ReportDesigner::editBand()
{
    BandKind kind = currentBand();
    // With nothing selected the user picks a band from a list.
    if (!selectedItem()) {
        QStringList names;
        for (const auto &b : m_template.bands)
            names << bandCaption(b.kind);
        if (names.isEmpty())
            return;
        bool ok = false;
        const QString pick =
            QInputDialog::getItem(this, QStringLiteral("带区属性"), QStringLiteral("带区："), names, 0, false, &ok);
        if (!ok)
            return;
        // The names were added in band order and the list is not editable, so the position of the
        // picked name is the band's index.
        kind = m_template.bands.at(int(names.indexOf(pick))).kind;
    }
    const int bi = bandIndex(kind);
    if (bi < 0)
        return;
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("带区属性 - ") + bandCaption(kind));
    auto *form = new QFormLayout(&dlg);
    auto *height = new QDoubleSpinBox(&dlg);
    height->setRange(1, 500);
    height->setDecimals(1);
    height->setSuffix(QStringLiteral(" mm"));
    height->setValue(m_template.bands.at(bi).height);
    form->addRow(QStringLiteral("高度："), height);
    QLineEdit *dataset = nullptr;
    QSpinBox *columns = nullptr;
    QDoubleSpinBox *columnWidth = nullptr;
    if (kind == BandKind::MasterData) {
        dataset = new QLineEdit(m_template.bands.at(bi).datasetName(), &dlg);
        form->addRow(QStringLiteral("数据集："), dataset);
        columns = new QSpinBox(&dlg);
        columns->setRange(1, 20);
        columns->setValue(m_template.bands.at(bi).columns);
        form->addRow(QStringLiteral("每行列数："), columns);
        columnWidth = new QDoubleSpinBox(&dlg);
        columnWidth->setRange(0, 1000);
        columnWidth->setDecimals(1);
        columnWidth->setSuffix(QStringLiteral(" mm"));
        columnWidth->setValue(m_template.bands.at(bi).columnWidth);
        form->addRow(QStringLiteral("列宽："), columnWidth);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The three data editors are created together, so testing one pointer covers them all.
    if (dataset) {
        m_template.bands[bi].dataset = dataset->text().trimmed();
        m_template.bands[bi].columns = columns->value();
        m_template.bands[bi].columnWidth = columnWidth->value();
        markModified();
    }
    // Comes last because its rebuild() also redraws the caption with the dataset name set above.
    setBandHeight(kind, height->value());
}

void ReportDesigner::editPage()
{
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("页面设置"));
    auto *form = new QFormLayout(&dlg);
    auto *title = new QLineEdit(m_template.title, &dlg);
    form->addRow(QStringLiteral("报表名称："), title);
    // The range is set before the value, since a spin box clips to its current range: with the
    // default upper limit of 99.99 a page width of 210 would be cut.
    auto spin = [&](const QString &label, double v, double lo, double hi) {
        auto *s = new QDoubleSpinBox(&dlg);
        s->setRange(lo, hi);
        s->setDecimals(1);
        s->setValue(v);
        form->addRow(label, s);
        return s;
    };
    auto *pw = spin(QStringLiteral("纸张宽度(mm)："), m_template.pageWidth, 20, 1000);
    // A height of 0 stands for roll paper, and a negative stored height is shown as 0 too.
    auto *ph = spin(QStringLiteral("纸张高度(mm，0 为卷纸)："), std::max(0.0, m_template.pageHeight), 0, 2000);
    auto *ml = spin(QStringLiteral("左边距(mm)："), m_template.marginLeft, 0, 100);
    auto *mt = spin(QStringLiteral("上边距(mm)："), m_template.marginTop, 0, 100);
    auto *mr = spin(QStringLiteral("右边距(mm)："), m_template.marginRight, 0, 100);
    auto *mb = spin(QStringLiteral("下边距(mm)："), m_template.marginBottom, 0, 100);
    auto *font = new QLineEdit(m_template.fontFamily, &dlg);
    form->addRow(QStringLiteral("字体："), font);
    auto *fs = spin(QStringLiteral("字号："), m_template.fontSize, 4, 72);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Checked before anything is written, so a refusal leaves the template untouched. Paper 80
    // wide with margins of 40 and 40 is refused, as no width would be left for content.
    if (pw->value() <= ml->value() + mr->value()) {
        Messages::info(QStringLiteral("纸张宽度必须大于左右边距之和！"));
        return;
    }
    m_template.title = title->text().trimmed();
    m_template.pageWidth = pw->value();
    m_template.pageHeight = ph->value();
    m_template.marginLeft = ml->value();
    m_template.marginTop = mt->value();
    m_template.marginRight = mr->value();
    m_template.marginBottom = mb->value();
    // Clearing the font field keeps the previous family, as objects without one of their own fall
    // back on it.
    m_template.fontFamily = font->text().trimmed().isEmpty() ? m_template.fontFamily : font->text().trimmed();
    m_template.fontSize = fs->value();
    markModified();
    rebuild();
}

void ReportDesigner::editVariables()
{
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("报表变量"));
    auto *lay = new QVBoxLayout(&dlg);
    // Five spare rows take new variables; the table does not grow while open, so more than five
    // need a second visit.
    auto *table = new QTableWidget(int(m_template.variables.size()) + 5, 2, &dlg);
    table->setHorizontalHeaderLabels({QStringLiteral("变量名"), QStringLiteral("值")});
    table->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < m_template.variables.size(); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(m_template.variables.at(i).name));
        table->setItem(i, 1, new QTableWidgetItem(m_template.variables.at(i).value));
    }
    lay->addWidget(table);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    lay->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    dlg.resize(480, 360);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QVector<ReportVariable> vars;
    for (int r = 0; r < table->rowCount(); ++r) {
        // A cell that was never filled has no item, so the pointer is tested first. Rows without a
        // name are skipped, which makes clearing the name the way to delete a variable. The name
        // is trimmed but the value is kept as typed.
        const QString name = table->item(r, 0) ? table->item(r, 0)->text().trimmed() : QString();
        if (!name.isEmpty())
            vars.push_back({name, table->item(r, 1) ? table->item(r, 1)->text() : QString()});
    }
    m_template.variables = vars;
    // No rebuild() is needed, since the surface shows placeholders and not variable values.
    markModified();
}

bool ReportDesigner::save()
{
    QString error;
    if (!m_template.save(m_path, &error)) {
        Messages::error(error);
        return false;
    }
    // Cleared only after the file was written, so a failed save still leads to the question on
    // closing.
    m_modified = false;
    return true;
}

// Esc and the window's close button end up here as well, as QDialog sends both to reject().
// Cancel, or a save that fails, keeps the window open; No closes it and drops the changes.
void ReportDesigner::reject()
{
    if (m_modified) {
        const auto a = Messages::askYesNoCancel(QStringLiteral("报表已修改，是否保存？"));
        if (a == Messages::Cancel)
            return;
        if (a == Messages::Yes && !save())
            return;
    }
    QDialog::reject();
}

// ---------------------------------------------------------------- object dialog

ObjectDialog::ObjectDialog(const ReportObject &object, QWidget *parent) : QDialog(parent), m_object(object)
{
    setWindowTitle(QStringLiteral("对象属性 - ") + objectCaption(object.kind));
    auto *form = new QFormLayout(this);
    const bool isText = object.kind == ObjectKind::Text;
    const bool isField = object.kind == ObjectKind::Field;
    const bool isBarcode = object.kind == ObjectKind::Barcode;
    const bool hasFont = isText || isField || isBarcode;
    // Every editor is created whatever the object's kind, and those that do not apply are hidden.
    // result() can then read them all without null checks, and a hidden one hands back the value
    // it was given.
    auto edit = [&](const QString &label, const QString &v, bool show) {
        auto *e = new QLineEdit(v, this);
        if (show)
            form->addRow(label, e);
        else
            e->hide();
        return e;
    };
    auto spin = [&](const QString &label, double v, double lo, double hi, bool show = true) {
        auto *s = new QDoubleSpinBox(this);
        s->setRange(lo, hi);
        s->setDecimals(1);
        s->setSingleStep(0.5);
        s->setValue(v);
        if (show)
            form->addRow(label, s);
        else
            s->hide();
        return s;
    };
    m_name = edit(QStringLiteral("名称："), object.name, true);
    m_text =
        edit(isBarcode ? QStringLiteral("条码内容：") : QStringLiteral("文本："), object.text, isText || isBarcode);
    m_text->setToolTip(QStringLiteral("[变量名] 或 [字段名] 处打印其值"));
    m_field = edit(QStringLiteral("字段："), object.field, isField);
    m_dataset = edit(QStringLiteral("数据集："), object.dataset, isField);
    m_x = spin(QStringLiteral("左(mm)："), object.x, 0, 1000);
    m_y = spin(QStringLiteral("上(mm)："), object.y, 0, 1000);
    // Only lines may have negative sizes, which let them run left or up from their origin.
    m_w = spin(QStringLiteral("宽(mm)："), object.w, object.kind == ObjectKind::Line ? -1000 : 0, 1000);
    m_h = spin(QStringLiteral("高(mm)："), object.h, object.kind == ObjectKind::Line ? -1000 : 0, 1000);
    m_size = spin(QStringLiteral("字号(0 为默认)："), object.fontSize, 0, 72, hasFont);
    m_bold = new QCheckBox(QStringLiteral("粗体"), this);
    m_bold->setChecked(object.bold);
    m_align = new QComboBox(this);
    m_align->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    // The entries must stay in the order of the Align values, because result() casts the index
    // straight back.
    m_align->setCurrentIndex(int(object.align));
    m_wrap = new QCheckBox(QStringLiteral("自动换行"), this);
    m_wrap->setChecked(object.wrap);
    m_frame = edit(QStringLiteral("边框(l t r b)："), object.frame, isText || isField);
    if (hasFont)
        form->addRow(QString(), m_bold);
    else
        m_bold->hide();
    if (isText || isField) {
        form->addRow(QStringLiteral("对齐："), m_align);
        form->addRow(QString(), m_wrap);
    } else {
        m_align->hide();
        m_wrap->hide();
    }
    m_lineWidth = spin(QStringLiteral("线宽(mm)："), object.lineWidth, 0.1, 5,
                       object.kind == ObjectKind::Line || isText || isField);
    m_decimals = new QSpinBox(this);
    m_decimals->setRange(-1, 8);
    // The special text replaces the lowest value, so -1 reads as "print as is" and 0 still means
    // no decimals.
    m_decimals->setSpecialValueText(QStringLiteral("原样"));
    m_decimals->setValue(object.decimals);
    m_aggregate = new QComboBox(this);
    m_aggregate->addItems({QStringLiteral("无"), QStringLiteral("合计"), QStringLiteral("计数")});
    // An aggregate other than sum or count shows as none, and result() then stores it as empty.
    m_aggregate->setCurrentIndex(object.aggregate == QLatin1String("sum")     ? 1
                                 : object.aggregate == QLatin1String("count") ? 2
                                                                              : 0);
    m_hideEmpty = new QCheckBox(QStringLiteral("值为空时不打印"), this);
    m_hideEmpty->setChecked(object.hideEmpty);
    if (isField || isText)
        form->addRow(QStringLiteral("小数位数："), m_decimals);
    else
        m_decimals->hide();
    if (isField)
        form->addRow(QStringLiteral("统计："), m_aggregate);
    else
        m_aggregate->hide();
    if (isText)
        form->addRow(QString(), m_hideEmpty);
    else
        m_hideEmpty->hide();
    m_symbology = new QComboBox(this);
    m_symbology->addItem(QStringLiteral("Code 128"), QStringLiteral("code128"));
    m_symbology->addItem(QStringLiteral("Code 39"), QStringLiteral("code39"));
    m_symbology->addItem(QStringLiteral("EAN-13"), QStringLiteral("ean13"));
    // findData() gives -1 for an unknown symbology; max turns that into 0, the Code 128 entry.
    m_symbology->setCurrentIndex(std::max(0, m_symbology->findData(object.symbology)));
    m_showText = new QCheckBox(QStringLiteral("显示条码文字"), this);
    m_showText->setChecked(object.showText);
    if (isBarcode) {
        form->addRow(QStringLiteral("条码类型："), m_symbology);
        form->addRow(QString(), m_showText);
    } else {
        m_symbology->hide();
        m_showText->hide();
    }
    m_file = edit(QStringLiteral("图片文件(picture 目录)："), object.imageFile, object.kind == ObjectKind::Image);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Starts from a copy of the original object, so what the dialog has no editor for, such as the
// kind, the font family and the image data, passes through unchanged.
ReportObject ObjectDialog::result() const
{
    ReportObject o = m_object;
    o.name = m_name->text().trimmed();
    o.text = m_text->text();
    o.field = m_field->text().trimmed();
    o.dataset = m_dataset->text().trimmed();
    o.x = m_x->value();
    o.y = m_y->value();
    o.w = m_w->value();
    o.h = m_h->value();
    o.fontSize = m_size->value();
    o.bold = m_bold->isChecked();
    o.align = Align(m_align->currentIndex());
    o.wrap = m_wrap->isChecked();
    // Lower case, to match the letters l, t, r and b named in the label.
    o.frame = m_frame->text().trimmed().toLower();
    o.lineWidth = m_lineWidth->value();
    o.decimals = m_decimals->value();
    o.hideEmpty = m_hideEmpty->isChecked();
    o.aggregate = m_aggregate->currentIndex() == 1   ? QStringLiteral("sum")
                  : m_aggregate->currentIndex() == 2 ? QStringLiteral("count")
                                                     : QString();
    // Takes the data stored with the entry, such as "ean13", not the label "EAN-13" shown to the
    // user.
    o.symbology = m_symbology->currentData().toString();
    o.showText = m_showText->isChecked();
    o.imageFile = m_file->text().trimmed();
    return o;
}

} // namespace report
