// Citations and entry links from any text: no crash, and every citation's
// link reads back as its id.

#include "FuzzInput.h"

#include "WenloKit/Drafts/Citations.h"

#include <QSet>

using namespace wenlo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    QSet<QUuid> seen;
    for (const Citation &citation : Citations::extract(text)) {
        if (seen.contains(citation.id))
            fuzz::fail("an entry cited twice", text);
        seen.insert(citation.id);
        if (Citations::entryID(Citations::entryURL(citation.id).toString()) != citation.id)
            fuzz::fail("entry link does not read back", text);
    }
    (void)Citations::entryID(text);
    (void)Citations::objectID(text);
    return 0;
}
