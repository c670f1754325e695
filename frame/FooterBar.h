// The line under a list grid with a text under each column, kept aligned as the columns move.
#pragma once

#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

// One line under the grid with a text under each column, kept aligned as columns move.
class FooterBar : public QWidget {
public:
    FooterBar(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
    {
        setFixedHeight(fontMetrics().height() + 8);
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
        connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }
    QHash<int, QString> texts;
    QHash<int, QColor> colours; // columns whose footer is not in the window's text colour

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().windowText().color());
        const int offset = m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        const int frame = m_view->frameWidth();
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            if (m_view->isColumnHidden(it.key()))
                continue;
            const int x = m_view->horizontalHeader()->sectionViewportPosition(it.key()) + offset + frame;
            const int w = m_view->horizontalHeader()->sectionSize(it.key());
            p.setPen(colours.value(it.key(), palette().windowText().color()));
            p.drawText(QRect(x + 3, 1, w - 6, height() - 2), Qt::AlignVCenter | Qt::AlignLeft, it.value());
        }
    }

private:
    QTableView *m_view;
};
