#pragma once

// One business object as a card beside another: the comparison questions
// show two. The caller loads the object; until it arrives the card shows
// its header and a spinner. `ObjectPairLoad` is that load, for two objects
// at once.

#include "Common/Environment.h"
#include "WenloKit/Business/BusinessObject.h"
#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QVBoxLayout;

namespace wenlo {

class AppModel;
class Spinner;
class TextLinkButton;

// A type's name for use inside a sentence: lower-cased unless it begins
// with two capitals (an abbreviation keeps its case).
QString sentenceNoun(const QString &noun);

class ObjectColumn : public QWidget
{
    Q_OBJECT
public:
    struct ValueRow {
        QString key;
        QString label;
        QString text;
        bool operator==(const ValueRow &) const = default;
    };

    ObjectColumn(Environment environment, BusinessObjectSummary summary, std::optional<BusinessType> type,
        bool showsType, QWidget *parent = nullptr);

    // Shows the loaded object; none keeps the loading look.
    void setObject(std::optional<BusinessObject> object);
    void setType(std::optional<BusinessType> type);
    const std::optional<BusinessObject> &object() const { return m_object; }

    // The first six values to compare, "name" left out (the header has it).
    static QList<ValueRow> valueRows(const BusinessObject &object, const BusinessType *type);
    // At most three lines such as "Orders 12 orders".
    static QStringList relationLines(const BusinessObject &object, const AppModel &app);
    static QString sourcesLine(const BusinessObject &object);

    TextLinkButton *nameButton() const { return m_name; }
    QLabel *typeLabel() const { return m_typeLabel; }
    Spinner *spinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();

    Environment m_env;
    BusinessObjectSummary m_summary;
    std::optional<BusinessType> m_type;
    bool m_showsType;
    std::optional<BusinessObject> m_object;
    QLabel *m_typeLabel;
    TextLinkButton *m_name;
    Spinner *m_spinner;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_layout;
};

// Loads two objects side by side and hands both over in one go once both
// loads have ended; a failed load gives none. A newer load supersedes the
// running one: what the older one finds is never handed over.
class ObjectPairLoad : public QObject
{
    Q_OBJECT
public:
    ObjectPairLoad(AppModel *app, QObject *parent);
    ~ObjectPairLoad() override;
    void load(QUuid first, QUuid second);

Q_SIGNALS:
    void loaded(const std::optional<wenlo::BusinessObject> &first, const std::optional<wenlo::BusinessObject> &second);

private:
    AppModel *m_app;
    quint64 m_serial = 0;
    std::optional<TaskHandle> m_task;
};

} // namespace wenlo
