// Picture buttons: the picture's face follows the mouse, the name stays readable under it.
#include "platform/PictureButton.h"

#include "platform/Icons.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int Gap = 4;    // between the picture and the name
constexpr int Margin = 8; // inside the panel drawn by the style
} // namespace

PictureButton::PictureButton(const QString &name, QWidget *parent) : QPushButton(name, parent)
{
    // Makes Qt repaint the button when the mouse enters or leaves, and lets the style draw its
    // hover look.
    setAttribute(Qt::WA_Hover);
}

void PictureButton::setPicture(const QIcon &picture, const QSize &pictureSize)
{
    // The faces are prepared once per picture, so painting just picks the pixmap for the current
    // mode.
    m_faces = Icons::faces(picture, pictureSize);
    setIconSize(pictureSize);
    // sizeHint() depends on the picture, so the layout must ask again before the repaint is of
    // use.
    updateGeometry();
    update();
}

void PictureButton::setFaceLayout(Layout layout)
{
    m_layout = layout;
    updateGeometry();
    update();
}

QIcon::Mode PictureButton::face() const
{
    // The order sets the priority: disabled beats down, and down or checked beats hot. A checked
    // button therefore keeps its Selected face under the mouse.
    if (!isEnabled())
        return QIcon::Disabled;
    if (isDown() || isChecked())
        return QIcon::Selected;
    return m_hot ? QIcon::Active : QIcon::Normal;
}

QSize PictureButton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QSize text = fm.size(Qt::TextShowMnemonic, this->text());
    const QSize pic = m_faces.isNull() ? QSize(0, 0) : iconSize();
    QSize s;
    // A 32x32 picture with a name of 50x16 needs 50x52 with the name under it (32 + 4 + 16), so
    // 66x68 with margins; beside it 86x32, so 102x48. Without a picture the gap goes too.
    if (m_layout == Layout::NameUnder)
        s = QSize(qMax(pic.width(), text.width()), pic.height() + (pic.isEmpty() ? 0 : Gap) + text.height());
    else
        s = QSize(pic.width() + (pic.isEmpty() ? 0 : Gap) + text.width(), qMax(pic.height(), text.height()));
    return s + QSize(2 * Margin, 2 * Margin);
}

// Keeps layouts from squeezing the button until picture and name overlap.
QSize PictureButton::minimumSizeHint() const { return sizeHint(); }

void PictureButton::enterEvent(QEnterEvent *event)
{
    m_hot = true;
    update();
    QPushButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    m_hot = false;
    update();
    QPushButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // With text and icon removed the style draws just the panel; picture and name are then placed
    // by hand.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    const QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
    const QSize pic = m_faces.isNull() ? QSize(0, 0) : iconSize();
    const QFontMetrics fm = fontMetrics();
    const int textHeight = fm.height() * qMax(1, int(text().count(QLatin1Char('\n'))) + 1);
    QRect picRect;
    QRect textRect;
    if (m_layout == Layout::NameUnder) {
        const int total = pic.height() + (pic.isEmpty() ? 0 : Gap) + textHeight;
        // Centres the block: 80 high with 52 used starts 14 down. When there is too little room it
        // starts at the top edge, so the picture stays in view.
        const int top = area.top() + qMax(0, (area.height() - total) / 2);
        picRect = QRect(area.left() + (area.width() - pic.width()) / 2, top, pic.width(), pic.height());
        textRect = QRect(area.left(), top + pic.height() + (pic.isEmpty() ? 0 : Gap), area.width(), textHeight);
    } else {
        const int textWidth = fm.size(Qt::TextShowMnemonic, text()).width();
        const int total = pic.width() + (pic.isEmpty() ? 0 : Gap) + textWidth;
        const int left = area.left() + qMax(0, (area.width() - total) / 2);
        picRect = QRect(left, area.top() + (area.height() - pic.height()) / 2, pic.width(), pic.height());
        textRect = QRect(left + pic.width() + (pic.isEmpty() ? 0 : Gap), area.top(), textWidth, area.height());
    }
    // Down: the face is darker and sinks by a pixel, as a pressed key does.
    const QIcon::Mode mode = face();
    // Only a button held down sinks; a checked one has the same face but stays in place. Picture
    // and name get the same shift.
    const QPoint sink = mode == QIcon::Selected && isDown() ? QPoint(1, 1) : QPoint();
    if (!m_faces.isNull())
        p.drawPixmap(picRect.topLeft() + sink, m_faces.pixmap(pic, mode));
    // The name through the style, so that the skin's colours for hot and down apply to it.
    QStyleOptionButton label = opt;
    label.rect = textRect.translated(sink);
    label.text = text();
    p.drawControl(QStyle::CE_PushButtonLabel, label);
}
