/*
 * Turns writing that could not be saved into text and puts it in a notice. The text functions
 * compare what was written with what was there before, the reason functions say why it was not
 * saved, and the two show functions pass headline, reason and text to one shared message box. No
 * state is kept between calls.
 */
#include "UnsavedWriting.h"

#include "Common/AppText.h"
#include "Common/MessageBoxes.h"
#include "WenloKit/Drafts/RefinementPrompt.h"

#include <QHash>
#include <QMessageBox>

#include <algorithm>

namespace wenlo {

QString unsavedFieldsText(const FieldValues &written, const FieldValues &before, const QList<FieldDefinition> &shown)
{
    QHash<QString, qsizetype> order;
    QHash<QString, QString> labels;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        order.insert(shown[i].key, i);
        labels.insert(shown[i].key, shown[i].label);
    }
    // Both sides give keys, because a field that was removed while writing is found only in
    // `before`.
    QStringList keys = written.keys() + before.keys();
    keys.removeDuplicates();
    // A field missing from `shown` takes the position after the last: with three listed fields at
    // 0 to 2 it sorts as 3. The key breaks ties among such fields, so their order is stable.
    std::sort(keys.begin(), keys.end(), [&order](const QString &a, const QString &b) {
        return std::pair(order.value(a, order.size()), a) < std::pair(order.value(b, order.size()), b);
    });
    QStringList changed;
    for (const QString &key : std::as_const(keys)) {
        const auto now = written.constFind(key);
        const auto was = before.constFind(key);
        // Skipped only when both sides hold the key with equal values. A key on one side alone
        // counts as changed, and one gone from `written` reads as (empty).
        if (now != written.cend() && was != before.cend() && *now == *was)
            continue;
        const QString text = now != written.cend() ? fieldValuePromptText(*now) : QString();
        changed.append(labels.value(key, key) + u'\n' + (text.isEmpty() ? AppText::tr("(empty)") : text));
    }
    return changed.join(QStringLiteral("\n\n"));
}

QString renamedText(const QString &written, const QString &before)
{
    if (written == before)
        return {};
    return AppText::tr("Title") + u'\n' + (written.isEmpty() ? AppText::tr("(empty)") : written);
}

QString leftWorkspaceReason()
{
    return AppText::tr("You left its workspace before they were sent. What you wrote is under Show Details, to copy.");
}

QString failedSaveReason(const QString &failure)
{
    return failure + u' ' + AppText::tr("What you wrote is under Show Details, to copy.");
}

QString fieldsSavedReason(bool withWriting)
{
    const QString why
        = AppText::tr("Its fields were saved, but you left its workspace before its title and visibility were sent.");
    return withWriting ? why + u' ' + AppText::tr("What you wrote is under Show Details, to copy.") : why;
}

QString entrySavedReason()
{
    return AppText::tr("The entry was saved, but you left its workspace before it was linked.");
}

namespace {

QMessageBox *showNotice(const QString &headline, const QString &why, const QString &written, QWidget *parent)
{
    QMessageBox *notice = makeMessageBox(QStringLiteral("unsavedWritingNotice"), headline, why, parent);
    notice->setWindowTitle(AppText::tr("Changes not saved"));
    // With an empty text the box gets no details button, which is why fieldsSavedReason mentions
    // it only on request.
    notice->setDetailedText(written);
    addBoxButton(notice, AppText::tr("OK"), QMessageBox::AcceptRole, ButtonTone::accent);
    // Window modal and not blocking: the caller gets the box back while it is still open.
    notice->open();
    return notice;
}

} // namespace

QMessageBox *showUnsavedWriting(const QString &title, const QString &why, const QString &written, QWidget *parent)
{
    return showNotice(AppText::tr("Your changes to “%1” weren't saved.").arg(title), why, written, parent);
}

QMessageBox *showPartlyUnsavedWriting(const QString &title, const QString &why, const QString &written, QWidget *parent)
{
    return showNotice(AppText::tr("Some of your changes to “%1” weren't saved.").arg(title), why, written, parent);
}

} // namespace wenlo
