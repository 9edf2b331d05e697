#pragma once

// The short line of facts under one member of a match group (what tells it
// apart from the others, what it shares with them, its activity), and the
// texts of a group's shared values. Both match-group pages use them.

#include "Common/Brand.h"
#include "Common/Environment.h"
#include "WenloKit/Business/GraphProposal.h"

#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>

#include <optional>

class QLabel;
class QPushButton;
class QTextLayout;
class QVBoxLayout;

namespace wenlo {

class AppModel;

// A piece of text; an emphasised piece is drawn in the primary colour
// whatever the tone of the text around it.
struct StyledRun {
    QString text;
    bool emphasized = false;

    bool operator==(const StyledRun &) const = default;
};
using StyledText = QList<StyledRun>;

QString plainText(const StyledText &text);

// A type's name inside a sentence: lower-cased unless it starts with two
// capitals (an abbreviation keeps its case).
QString nounInSentence(const QString &word);

// "Same email address " and the value (emphasised) for a shared identifier;
// any other value as its display text.
StyledText sharedValueText(const BusinessValue &value, const QLocale &locale = QLocale());
QList<StyledText> sharedValueTexts(const MatchGroup &group, const QLocale &locale = QLocale());

// Styled text in one tone, wrapped at words and cut with an ellipsis after
// `maxLines` lines (0: as many as it needs).
class StyledLabel : public QWidget
{
    Q_OBJECT
public:
    explicit StyledLabel(QWidget *parent = nullptr);
    void setStyledText(StyledText text);
    const StyledText &styledText() const { return m_text; }
    QString text() const { return plainText(m_text); }
    void setMaxLines(int lines);
    void setTone(Foreground tone);
    // Whether the last painted layout had to cut the text.
    bool isCut(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // Lays the text out at `width`; the lines kept and whether more was left.
    int layOut(QTextLayout &layout, int width, bool &cut) const;

    StyledText m_text;
    int m_maxLines = 0;
    Foreground m_tone = Foreground::primary;
};

class AppModel;

// The decision pages' frame: a vertical scroll area whose column is at most
// 760 wide, centred, inset 40 at the sides and 36 above and below. Returns
// the scroll area; `column` receives the column's layout.
QWidget *decisionPage(QVBoxLayout *&column, int spacing);
// A decision's two buttons under its note, at the right; on a page too
// narrow for both side by side (the window at its minimum), one above the
// other. Returns the row, which takes both buttons.
QWidget *decisionButtons(QPushButton *reject, QPushButton *accept);
// Return presses `button` while it is enabled, from anywhere in `page`.
void pressOnReturn(QWidget *page, const std::function<QPushButton *()> &button);
// The same inside a text field, which would otherwise take Return as a line
// break; Shift+Return still breaks the line.
void pressOnReturnIn(QWidget *field, const std::function<QPushButton *()> &button);
// The divider between list rows.
QWidget *rowDivider();
// A tick box's state in the set of unticked ids.
void setTicked(QSet<QUuid> &unticked, const QUuid &id, bool ticked);
// Runs `refresh` once from the event loop however often it is asked before
// then: several lists change in one step after a decision.
void refreshSoon(QObject *owner, bool &scheduled, const std::function<void()> &refresh);
// A plain, wrapping label named for tests.
QLabel *wrappedLabel(const QString &text, const QString &name);
// Hands the decisions to the model's perform (which reports a failure);
// `finished` learns whether they went through, but only while `page` exists.
void sendMatchDecisions(AppModel *app, QObject *page, QList<MatchGroupDecision> decisions, QString note,
                        std::function<void(bool)> finished);

// One member's facts, in the callout style and secondary colour.
class MemberDetails : public StyledLabel
{
    Q_OBJECT
public:
    MemberDetails(Environment environment, MatchMember member, MatchGroup group, std::optional<BusinessType> type,
                  int lines, QWidget *parent = nullptr);

    // The items in order: the member's tools when they differ, its telling
    // values, two activity lines, its other plain values; joined with " · ",
    // or a single space when there is nothing to say.
    static StyledText details(const AppModel *app, const MatchMember &member, const MatchGroup &group,
                              const BusinessType *type, const QLocale &locale = QLocale());
    // "3 orders, the last Mar 5, 2024" for one relation group.
    static QString activityLine(const AppModel *app, const BusinessRelationGroup &activity,
                                const QLocale &locale = QLocale());

private:
    void refresh();

    QPointer<AppModel> m_app;
    MatchMember m_member;
    MatchGroup m_group;
    std::optional<BusinessType> m_type;
};

} // namespace wenlo
