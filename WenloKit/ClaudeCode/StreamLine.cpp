#include "StreamLine.h"

namespace wenlo {

bool readWire(const JSONValue &value, StreamLine::Content &out)
{
    // Blocks first, then a plain text; an array with one bad block fails.
    if (value.isArray()) {
        QList<StreamLine::Block> blocks;
        if (!wire::readValue(value, blocks))
            return false;
        out.value = std::move(blocks);
        return true;
    }
    if (const QString *text = value.asString()) {
        out.value = *text;
        return true;
    }
    return false;
}

bool readWire(const JSONValue &value, StreamLine::ResultContent &out)
{
    // A text first, then a list of text blocks.
    if (const QString *text = value.asString()) {
        out.value = *text;
        return true;
    }
    if (value.isArray()) {
        QList<StreamLine::TextBlock> blocks;
        if (!wire::readValue(value, blocks))
            return false;
        out.value = std::move(blocks);
        return true;
    }
    return false;
}

std::optional<StreamLine> StreamLine::decode(QByteArrayView line)
{
    return wire::readLine<StreamLine>(line);
}

std::optional<InitializeLine> InitializeLine::decode(QByteArrayView line)
{
    return wire::readLine<InitializeLine>(line);
}

} // namespace wenlo
