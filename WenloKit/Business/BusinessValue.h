#pragma once

// Business object types as the server defines them per workspace, and the
// typed values that objects, records, relations and match groups carry.

#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <optional>
#include <variant>

namespace wenlo {

struct BusinessField {
    QString key;
    QString label;
    bool holdsMany = false;

    bool operator==(const BusinessField &) const = default;
};

inline size_t qHash(const BusinessField &f, size_t seed = 0)
{
    return hashAll(seed, f.key, f.label, f.holdsMany);
}

struct BusinessType {
    QString key;
    QString name;
    QString pluralName;
    QString summary;
    QString symbol;
    // In the server's order, which is the display order of an object's values.
    QList<BusinessField> fields;
    qint64 objects = 0;

    // The first field with exactly this key.
    std::optional<BusinessField> field(const QString &key) const;

    bool operator==(const BusinessType &) const = default;
};

inline size_t qHash(const BusinessType &t, size_t seed = 0)
{
    return hashAll(seed, t.key, t.name, t.pluralName, t.summary, t.symbol, t.fields, t.objects);
}

// One typed value. Decimal amounts stay the text the server sent (a point as
// separator) so that nothing is lost before display.
class BusinessValue
{
public:
    // In declaration order; `bool` is spelled `bool_`.
    enum class Case { text, number, bool_, date, dateTime, money, quantity, choice, identifier, address, reference };

    struct Money {
        QString amount;
        QString currency;
        bool operator==(const Money &) const = default;
    };

    struct Quantity {
        QString value;
        QString unit;
        bool operator==(const Quantity &) const = default;
    };

    struct Identifier {
        // "email", "phone", "org_no", "vat", "ean", "sku", "domain", or a newer one.
        QString scheme;
        std::optional<QString> country;
        QString value;
        bool operator==(const Identifier &) const = default;
    };

    struct Address {
        QStringList lines;
        std::optional<QString> postalCode;
        std::optional<QString> city;
        std::optional<QString> region;
        std::optional<QString> country;
        bool operator==(const Address &) const = default;
    };

    static BusinessValue text(QString text) { return BusinessValue(Text {std::move(text)}); }
    static BusinessValue number(QString text) { return BusinessValue(Number {std::move(text)}); }
    static BusinessValue bool_(bool value) { return BusinessValue(Bool {value}); }
    // An ISO 8601 day, "2024-03-05".
    static BusinessValue date(QString text) { return BusinessValue(Date {std::move(text)}); }
    static BusinessValue dateTime(QDateTime instant) { return BusinessValue(DateTime {std::move(instant)}); }
    static BusinessValue money(QString amount, QString currency)
    {
        return BusinessValue(Money {std::move(amount), std::move(currency)});
    }
    static BusinessValue quantity(QString value, QString unit)
    {
        return BusinessValue(Quantity {std::move(value), std::move(unit)});
    }
    static BusinessValue choice(QString text) { return BusinessValue(Choice {std::move(text)}); }
    static BusinessValue identifier(QString scheme, std::optional<QString> country, QString value)
    {
        return BusinessValue(Identifier {std::move(scheme), std::move(country), std::move(value)});
    }
    static BusinessValue identifier(Identifier value) { return BusinessValue(std::move(value)); }
    static BusinessValue address(Address value) { return BusinessValue(std::move(value)); }
    static BusinessValue reference(QString externalID) { return BusinessValue(Reference {std::move(externalID)}); }

    Case valueCase() const { return Case(m_value.index()); }
    bool isText() const { return valueCase() == Case::text; }
    bool isNumber() const { return valueCase() == Case::number; }
    bool isBool() const { return valueCase() == Case::bool_; }
    bool isDate() const { return valueCase() == Case::date; }
    bool isDateTime() const { return valueCase() == Case::dateTime; }
    bool isMoney() const { return valueCase() == Case::money; }
    bool isQuantity() const { return valueCase() == Case::quantity; }
    bool isChoice() const { return valueCase() == Case::choice; }
    bool isIdentifier() const { return valueCase() == Case::identifier; }
    bool isAddress() const { return valueCase() == Case::address; }
    bool isReference() const { return valueCase() == Case::reference; }

    // The associated values when the value is of that case, else null.
    const QString *asText() const { return payload<Text>(); }
    const QString *asNumber() const { return payload<Number>(); }
    const bool *asBool() const { return payload<Bool>(); }
    const QString *asDate() const { return payload<Date>(); }
    const QDateTime *asDateTime() const { return payload<DateTime>(); }
    const Money *asMoney() const { return std::get_if<Money>(&m_value); }
    const Quantity *asQuantity() const { return std::get_if<Quantity>(&m_value); }
    const QString *asChoice() const { return payload<Choice>(); }
    const Identifier *asIdentifier() const { return std::get_if<Identifier>(&m_value); }
    const Address *asAddress() const { return std::get_if<Address>(&m_value); }
    const QString *asReference() const { return payload<Reference>(); }

    // The text to show, in `locale`; "Yes"/"No" follow the current
    // translations. A date-time is shown in `zone` (the user's time zone).
    QString displayText(const QLocale &locale = QLocale(),
                        const QTimeZone &zone = QTimeZone::systemTimeZone()) const;

    // The address an identifier opens (mail, telephone, website), if any.
    std::optional<QUrl> link() const;

    // A Norwegian number (+47 and eight digits) in groups; any other text as it is.
    static QString phoneText(const QString &text);

    bool operator==(const BusinessValue &) const = default;
    friend size_t qHash(const BusinessValue &v, size_t seed = 0) { return v.hash(seed); }

private:
    // One distinct type per case, so that cases sharing a payload type stay apart.
    struct Text {
        QString value;
        bool operator==(const Text &) const = default;
    };
    struct Number {
        QString value;
        bool operator==(const Number &) const = default;
    };
    struct Bool {
        bool value = false;
        bool operator==(const Bool &) const = default;
    };
    struct Date {
        QString value;
        bool operator==(const Date &) const = default;
    };
    struct DateTime {
        QDateTime value;
        bool operator==(const DateTime &) const = default;
    };
    struct Choice {
        QString value;
        bool operator==(const Choice &) const = default;
    };
    struct Reference {
        QString value;
        bool operator==(const Reference &) const = default;
    };

    using Storage =
        std::variant<Text, Number, Bool, Date, DateTime, Money, Quantity, Choice, Identifier, Address, Reference>;

    explicit BusinessValue(Storage value)
        : m_value(std::move(value))
    {
    }

    template <typename P>
    const decltype(P::value) *payload() const
    {
        const P *found = std::get_if<P>(&m_value);
        return found ? &found->value : nullptr;
    }

    size_t hash(size_t seed) const;

    Storage m_value;
};

// A map of values by field key; compares and hashes independently of the
// order of its entries.
using BusinessValues = QHash<QString, QList<BusinessValue>>;

// The keys of `values` to show, in display order: the type's fields first, in
// field order, then the other keys sorted by plain character comparison.
// Keys whose values are all references (or none) are left out. `type` may be
// null when the type is not known.
QStringList orderedValueKeys(const BusinessValues &values, const BusinessType *type);

} // namespace wenlo
