#pragma once

// Holds one widget at most `maxWidth` wide, centred in whatever width the
// holder gets; the holder is as tall as the widget is at that width.

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

namespace wenlo {

class CenteredColumn : public QWidget
{
public:
    CenteredColumn(QWidget *content, int maxWidth, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_content(content)
        , m_maxWidth(maxWidth)
    {
        content->setParent(this);
        content->installEventFilter(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return contentHeight(qMin(width, m_maxWidth)); }
    QSize sizeHint() const override
    {
        const int width = qMin(m_content->sizeHint().width(), m_maxWidth);
        return {width, contentHeight(width)};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool event(QEvent *event) override
    {
        // The content asked for another size (a label's new text): the
        // holder asks its own layout for room again.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place(width());
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        place(event->size().width());
        QWidget::resizeEvent(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The content's own height changed (a row arrived): ask for room again.
        if (watched == m_content && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place(width());
        }
        return false;
    }

private:
    int contentHeight(int width) const
    {
        return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    }
    void place(int width)
    {
        const int w = qMin(width, m_maxWidth);
        m_content->setGeometry((width - w) / 2, 0, w, qMax(height(), contentHeight(w)));
    }

    QWidget *m_content;
    int m_maxWidth;
};

} // namespace wenlo
