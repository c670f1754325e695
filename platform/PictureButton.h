// A button whose face is a picture with its name under it (or beside it): up, hot while the
// mouse is over it, and down while pressed. The style sheet of the skin still draws the panel.
#pragma once
#include <QIcon>
#include <QPushButton>

class PictureButton : public QPushButton {
    Q_OBJECT
public:
    enum class Layout { NameUnder, NameBeside };

    PictureButton(const QString &name, QWidget *parent = nullptr);

    // The picture, drawn at pictureSize; a null picture leaves the name alone.
    void setPicture(const QIcon &picture, const QSize &pictureSize);
    QIcon picture() const { return m_faces; }
    void setFaceLayout(Layout layout);
    // The face shown now: QIcon::Normal (up), Active (hot), Selected (down) or Disabled.
    QIcon::Mode face() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QIcon m_faces;
    Layout m_layout = Layout::NameUnder;
    bool m_hot = false;
};
