#pragma once

// Stand-ins for content that isn't there yet: an illustrated state that fills
// a pane, and a quiet line over an empty list.

#include "WenloKit/Support/EnumNames.h"

#include <QLabel>
#include <QWidget>

#include <array>

class QHBoxLayout;
class QSvgRenderer;

namespace wenlo {

enum class Spot { questions, flow, leaving, welcome, done, shelter };

constexpr auto enumTable(Spot)
{
    return std::array {
        EnumName {Spot::questions, u"SpotQuestions"},
        EnumName {Spot::flow, u"SpotFlow"},
        EnumName {Spot::leaving, u"SpotLeaving"},
        EnumName {Spot::welcome, u"SpotWelcome"},
        EnumName {Spot::done, u"SpotDone"},
        EnumName {Spot::shelter, u"SpotShelter"},
    };
}

// The illustration's resource path for a spot.
QString spotImagePath(Spot spot);

// The illustration scaled to fit at most 300 by 225, keeping proportions.
class SpotImage : public QWidget
{
    Q_OBJECT
public:
    explicit SpotImage(const QString &path, QWidget *parent = nullptr);
    ~SpotImage() override;
    bool isValid() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    // Loads the illustration in the colours of the palette it has now.
    void recolour();

    QSvgRenderer *m_renderer;
    QByteArray m_source;
};

class SpotState : public QWidget
{
    Q_OBJECT
public:
    SpotState(Spot spot, const QString &title, const QString &message, QWidget *parent = nullptr);
    // Actions go in a centred row under the message.
    void addAction(QWidget *action);
    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    SpotImage *image() const { return m_image; }

private:
    SpotImage *m_image;
    QLabel *m_title;
    QLabel *m_message;
    QWidget *m_actions;
    QHBoxLayout *m_actionsLayout;
};

// A message label that shows at most `maxLines` lines, the last one cut.
class ClampedLabel : public QLabel
{
    Q_OBJECT
public:
    ClampedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);
    void setFullText(const QString &text);
    const QString &fullText() const { return m_full; }
    // As wide as its text on one line, up to its maximum width: a layout that
    // centres it gives it this width, where a wrapped label's own guess would
    // break a short text over several lines.
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    // The text shown at a content width: the whole text, or its first
    // lines with the last one cut.
    QString clampedText(int width) const;
    void clamp();
    QString m_full;
    int m_maxLines;
};

// The platform's "content unavailable" state: a symbol over a heading and a
// description, centred, with optional actions under them.
class UnavailableState : public QWidget
{
    Q_OBJECT
public:
    UnavailableState(const QString &symbol, const QString &title, const QString &description,
        QWidget *parent = nullptr);
    void addAction(QWidget *action);
    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    // The line under the title, shown while it has text.
    void setMessage(const QString &message);

private:
    QLabel *m_title;
    QLabel *m_message;
    QHBoxLayout *m_actions;
};

class QuietEmptyList : public QLabel
{
    Q_OBJECT
public:
    explicit QuietEmptyList(const QString &text, QWidget *parent = nullptr);
};

} // namespace wenlo
