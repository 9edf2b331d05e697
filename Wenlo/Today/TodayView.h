#pragma once

// The Today page: a greeting, one line on what waits, and the day's
// sections stacked under it (the compass, the offer to let routines run,
// what was prepared, what was noticed, the suggested routines). The page
// decides only the header, the order and which sections are placed; each
// section shows and loads itself.

#include "Common/EmptyStates.h"
#include "Common/Environment.h"

#include "WenloKit/Guidance/TodayDigest.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace wenlo {

class LetWenloWork;
class NoticedSection;
class PreparedCard;
class SpotImage;
class SuggestedRoutines;
class TextLinkButton;
class TodayCompass;

class TodayView : public QWidget
{
    Q_OBJECT
public:
    explicit TodayView(Environment environment, QWidget *parent = nullptr);

    // "Good morning" (5 to 11), "Good afternoon" (12 to 17), else "Good
    // evening", followed by the first word of the user's name when there is one.
    static QString greeting(int hour, const std::optional<QString> &userName);
    // The run under way, else what waits, else whether anything is there at all.
    static QString subtitle(const std::optional<QString> &runTitle, const QString &waiting, bool digestIsEmpty);
    static Spot spot(bool running, bool digestIsEmpty);

    QString greetingText() const;
    QString subtitleText() const;
    Spot shownSpot() const { return m_spot; }
    bool showsIllustration() const;
    QAbstractButton *openReviewButton() const;
    QAbstractButton *refreshButton() const;

    TodayCompass *compass() const { return m_compass; }
    LetWenloWork *letWenloWork() const { return m_letWork; }
    // Null while nothing was prepared.
    QWidget *preparedBlock() const { return m_prepared; }
    QList<PreparedCard *> preparedCards() const;
    NoticedSection *noticed() const { return m_noticed; }
    // Null while no routine is suggested.
    SuggestedRoutines *suggestedRoutines() const { return m_suggested; }

    // What the sections show now: the application model's lists.
    void refresh();

Q_SIGNALS:
    // The sections were placed again from a new digest.
    void rebuilt();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void schedule();
    void rebuild();
    void workspaceMayHaveChanged();
    void clearSections();
    void updateHeader(const TodayDigest &digest);
    void fitHeader();
    bool eventFilter(QObject *watched, QEvent *event) override;

    Environment m_env;
    std::optional<QUuid> m_workspaceID;
    bool m_pending = false;
    // A change that came while hidden is shown on the next appearance.
    bool m_stale = true;
    std::optional<TodayDigest> m_digest;

    QToolButton *m_refresh;
    QWidget *m_column;
    QVBoxLayout *m_sections;
    QWidget *m_header;
    QWidget *m_textBlock;
    QLabel *m_greeting;
    QLabel *m_subtitle;
    TextLinkButton *m_openReview;
    SpotImage *m_image = nullptr;
    Spot m_spot = Spot::questions;

    TodayCompass *m_compass = nullptr;
    LetWenloWork *m_letWork = nullptr;
    QWidget *m_prepared = nullptr;
    NoticedSection *m_noticed = nullptr;
    SuggestedRoutines *m_suggested = nullptr;
};

} // namespace wenlo
