#pragma once

// Writing that could not be saved is never dropped silently: the person is
// told why, and what they wrote is kept under Show Details for them to copy.
// Writing in place and the editor sheet both tell it this way.

#include "WenloKit/Domain/EntityType.h"

#include <QList>
#include <QString>

class QMessageBox;
class QWidget;

namespace wenlo {

// What was written: the label and text of each field that differs from
// `before`, in the order of `shown` (fields it does not list come last).
QString unsavedFieldsText(const FieldValues &written, const FieldValues &before, const QList<FieldDefinition> &shown);

// What was written of the title: "Title" and the new title, or nothing
// when it is still `before`.
QString renamedText(const QString &written, const QString &before);

// Why writing of a workspace that was left wasn't saved.
QString leftWorkspaceReason();
// Why writing wasn't saved when its save failed with `failure`.
QString failedSaveReason(const QString &failure);

// Opens, over `parent`, the notice that the changes to the entry `title`
// weren't saved, saying `why`, with `written` under Show Details.
QMessageBox *showUnsavedWriting(const QString &title, const QString &why, const QString &written, QWidget *parent);

// What the server took before the workspace was left is saved; only the
// rest is told. Why the rest of an edit wasn't saved once its fields were
// (`withWriting`: what was written of the rest is under Show Details), and
// why a new entry that was saved wasn't linked.
QString fieldsSavedReason(bool withWriting);
QString entrySavedReason();
// Opens, over `parent`, the notice that some of the changes to the entry
// `title` weren't saved, saying `why`, with `written`, if any, under Show
// Details.
QMessageBox *showPartlyUnsavedWriting(
    const QString &title, const QString &why, const QString &written, QWidget *parent);

} // namespace wenlo
