/*
 * Offers ready-made conversation openers that suit what a workspace holds, and picks a few of them
 * to show. available tests the context's counts, connected sources and edit right, and lists the
 * matching starters in a fixed order. pick shuffles that list with a seeded generator, moves the
 * specific starters ahead of the general ones, and then favours variety of kind. The generator
 * lives only within one call, so the same context, count and seed repeat the same choice.
 */
#include "Starters.h"

#include "WenloKit/Guidance/Initiatives.h"
#include "WenloKit/Support/Localization.h"

namespace wenlo::Starters {

namespace {

// The description continues the words "a routine for" and must end without a full stop, since the
// text after it begins with one.
QString routinePrompt(const char *description)
{
    return QStringLiteral("Help me set up a routine for ") + QString::fromUtf8(description)
        + QStringLiteral(". Call get_drafting_guide for routine, check that we don't have one like it, ask me what "
                         "you need to know (when it runs, what you prepare, who reviews it), then propose it.");
}

// These prompts stay in English; only the titles shown for them in available go through
// KitText::tr.
const char *const promptA =
    "Help us build out our policies and playbooks. Follow Wenlo's POLICIES AND PLAYBOOKS approach: work out what a "
    "company that sells what we sell needs, show me which are missing and which we have, let me choose where to "
    "start, and build them out with me one at a time. First read get_rules policies_playbooks and ideating, in one "
    "call.";
// Works on entries that already exist, so available offers it only once there is a policy, a
// playbook or pricing to tighten.
const char *const promptB =
    "Make our company knowledge precise enough to act on. Follow Wenlo's PRECISION approach: go through the entries "
    "that guide daily work, find what a new colleague or an AI would have to guess (promises without a number or "
    "deadline, groups nobody defined, rules without exceptions), and ask about the five that matter most, quoting the "
    "words. Ask me directly about the ones I can answer now, and propose the tightened wording for each answer.";
const char *const promptC =
    "Let's go through our open questions together: list_open_questions, then ask me one at a time, starting with the "
    "most important, and record each answer.";
const char *const promptD =
    "Suggest routines that would save us time. Read our company profile, playbooks and policies, and see what's "
    "connected and which routines exist or were dismissed. Suggest two or three, each saying when it runs, what Wenlo "
    "prepares and which playbook it follows. Let me choose, then propose the one I pick (get_drafting_guide for "
    "routine first).";
// The same wording as Onboarding::companyInterviewPrompt, so a change to one needs making in the
// other to keep them alike.
const char *const promptE =
    "Interview me about our company. Start with get_overview and list_open_questions to see what's missing and what's "
    "already asked, then the biggest gaps, one question at a time.";

// The full product of two 64-bit numbers needs 128 bits. __extension__ keeps the compiler from
// warning about the non-standard type in pedantic mode.
__extension__ using UInt128 = unsigned __int128;

// SplitMix64, drawn below a bound by Lemire's multiply-and-reject method.
class Generator
{
public:
    explicit Generator(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t next()
    {
        // The state moves on by a plain addition that may wrap, which is well defined for unsigned
        // numbers. The mixing below works on a copy and never feeds back into the state.
        m_state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Returns a number from 0 up to but not including bound, each equally likely if next is
    // uniform. A bound of 0 gives 0 and never reaches the remainder below.
    std::uint64_t below(std::uint64_t bound)
    {
        // The high half of the product is the result, the low half decides whether to keep it.
        // With bound 6, a draw of 2^63 + 1 gives 3 * 2^64 + 6: the high half is 3, the low half is
        // 6, and 3 is returned.
        UInt128 product = static_cast<UInt128>(next()) * bound;
        auto low = static_cast<std::uint64_t>(product);
        // The threshold is always smaller than bound, so a low half of at least bound can be
        // accepted without the costly division.
        if (low < bound) {
            // 0 - bound wraps to 2^64 - bound, so this is 2^64 modulo bound, 4 for a bound of 6.
            // Low halves under it belong to the surplus draws that would make some results more
            // likely than others, so they are drawn again.
            const std::uint64_t threshold = (0 - bound) % bound;
            while (low < threshold) {
                product = static_cast<UInt128>(next()) * bound;
                low = static_cast<std::uint64_t>(product);
            }
        }
        return static_cast<std::uint64_t>(product >> 64);
    }

private:
    std::uint64_t m_state;
};

} // namespace

QList<Starter> available(const Context &context)
{
    // A key that is absent counts as 0, so a type without entries fails the ">= 1" tests below.
    const auto entries = [&context](const char *key) { return context.entries.value(QString::fromLatin1(key), 0); };
    const auto objects = [&context](const char *key) { return context.objects.value(QString::fromLatin1(key), 0); };
    const auto source = [&context](const char *key) { return context.sources.contains(QString::fromLatin1(key)); };
    const bool edit = context.canEdit;
    // Chooses between two wordings of the writing starters, and decides whether to offer help with
    // capturing the tone of voice.
    const bool tone = entries("tone_of_voice") >= 1;

    QList<Starter> result;
    // The title is the prompt.
    const auto asked = [&result](bool offered, const QString &title, const char *symbol, Kind kind, bool specific) {
        if (offered)
            result.append(Starter {title, title, QString::fromLatin1(symbol), kind, specific});
    };
    // For starters whose title is a short label and whose prompt carries longer instructions.
    const auto prompted = [&result](bool offered, const QString &title, const QString &prompt, const char *symbol,
                                    Kind kind, bool specific) {
        if (offered)
            result.append(Starter {title, prompt, QString::fromLatin1(symbol), kind, specific});
    };

    asked(entries("product") >= 1, KitText::tr("What do we sell, and who is it for?"), "shippingbox", Kind::ask, true);
    asked(entries("competitor") >= 1 || entries("positioning") >= 1,
          KitText::tr("How are we different from our competitors?"), "trophy", Kind::ask, true);
    asked(entries("icp") >= 1 || entries("persona") >= 1, KitText::tr("Who is our ideal customer?"),
          "person.crop.circle", Kind::ask, true);
    asked(entries("policy") >= 1, KitText::tr("Sum up our most important policies"), "checkmark.shield", Kind::ask,
          true);
    asked(entries("pricing") >= 1, KitText::tr("Write a one-page pricing overview for customers"), "tag", Kind::write,
          true);
    asked(entries("initiative") >= 1, KitText::tr("How are our initiatives going?"), "flag.checkered", Kind::plan,
          true);
    asked(entries("metric") >= 1, KitText::tr("How are our metrics doing this month?"), "chart.line.uptrend.xyaxis",
          Kind::numbers, true);
    // Offered until both kinds exist: 3 policies and no playbook still qualify. It is marked as
    // not specific, so pick ranks it behind the specific starters even though it depends on
    // counts.
    prompted(edit && !(entries("policy") >= 1 && entries("playbook") >= 1),
             KitText::tr("Which policies and playbooks do we need?"), QString::fromUtf8(promptA), "checkmark.shield",
             Kind::teach, false);
    // One of the three is enough, so a workspace with policies but no playbooks is offered this
    // starter and the one above.
    prompted(edit && (entries("policy") >= 1 || entries("playbook") >= 1 || entries("pricing") >= 1),
             KitText::tr("Make our knowledge more precise"), QString::fromUtf8(promptB), "scope", Kind::teach, true);
    prompted(edit && context.openQuestions >= 1, KitText::tr("Help me answer the open questions"),
             QString::fromUtf8(promptC), "questionmark.bubble", Kind::teach, true);
    asked(objects("invoice") >= 1, KitText::tr("Which customers bought the most this year?"), "person.2",
          Kind::numbers, true);
    asked(objects("invoice") >= 1, KitText::tr("Which customers haven't bought in six months?"),
          "person.badge.clock", Kind::numbers, true);
    asked(objects("invoice") >= 1, KitText::tr("Which invoices are still unpaid?"), "doc.text", Kind::numbers, true);
    asked(objects("subscription") >= 1, KitText::tr("How much recurring revenue do we have?"),
          "arrow.triangle.2.circlepath", Kind::numbers, true);
    asked(objects("order") >= 1, KitText::tr("What sold best last month?"), "cart", Kind::numbers, true);
    asked(source("gmail"), KitText::tr("Which emails are waiting for my reply?"), "envelope", Kind::mail, true);
    asked(source("gmail"), KitText::tr("What do customers ask about most in my email?"), "envelope.open", Kind::mail,
          true);
    asked(source("gmail"), KitText::tr("Draft a reply to my latest customer email"), "arrowshape.turn.up.left",
          Kind::write, true);
    asked(source("google_drive"), KitText::tr("What's in our documents that we haven't written down?"), "doc.on.doc",
          Kind::mail, true);
    prompted(edit && objects("invoice") >= 1, KitText::tr("Remind customers about overdue invoices"),
             routinePrompt("reminding customers about overdue invoices, following our payment playbook if we have one"),
             "envelope.badge.clock", Kind::automate, true);
    prompted(edit && source("gmail"), KitText::tr("Prepare replies to customer emails every morning"),
             routinePrompt("preparing replies to new customer emails every weekday morning, in our tone of voice"),
             "sunrise", Kind::automate, true);
    prompted(edit, KitText::tr("Which routines could save us time?"), QString::fromUtf8(promptD),
             "clock.arrow.circlepath", Kind::automate, false);
    prompted(edit, KitText::tr("Give me a summary of our week every Friday"),
             routinePrompt("a short summary every Friday afternoon of what happened this week: new knowledge, open "
                           "questions, how our initiatives and metrics are going"),
             "calendar.badge.clock", Kind::automate, false);
    // Starters offered with a plain true need neither entries nor the edit right, so even an empty
    // workspace gets some.
    asked(true, KitText::tr("What should a new employee know in their first week?"), "graduationcap", Kind::ask,
          false);
    asked(true, KitText::tr("Explain what we do as if I were a new customer"), "text.bubble", Kind::ask, false);
    // The title doubles as the prompt here, so the choice of wording also changes what is asked.
    asked(true,
          tone ? KitText::tr("Write a LinkedIn post about what we do, in our tone of voice")
               : KitText::tr("Write a LinkedIn post about what we do"),
          "pencil.line", Kind::write, false);
    asked(true,
          tone ? KitText::tr("Draft a welcome email for a new customer, in our tone of voice")
               : KitText::tr("Draft a welcome email for a new customer"),
          "envelope.badge", Kind::write, false);
    asked(true,
          tone ? KitText::tr("Draft a job ad for our next hire, in our tone of voice")
               : KitText::tr("Draft a job ad for our next hire"),
          "person.badge.plus", Kind::write, false);
    prompted(edit, KitText::tr("Interview me about what's missing"), QString::fromUtf8(promptE),
             "questionmark.bubble", Kind::teach, false);
    // The counterpart of the wordings above: it appears only while no tone of voice entry exists.
    asked(edit && !tone, KitText::tr("Help me capture our tone of voice"), "quote.bubble", Kind::teach, false);
    asked(edit, KitText::tr("Let me tell you how we onboard a new customer"), "list.number", Kind::teach, false);
    prompted(edit, Initiatives::nextStepsTitle(), Initiatives::nextStepsPrompt(), "sparkle", Kind::plan, false);
    asked(true, KitText::tr("What could hold us back next year?"), "exclamationmark.triangle", Kind::plan, false);
    return result;
}

QList<Starter> pick(const Context &context, qsizetype count, std::uint64_t seed)
{
    QList<Starter> shuffled = available(context);
    if (shuffled.size() >= 2) {
        Generator generator(seed);
        const qsizetype n = shuffled.size();
        // A Fisher-Yates shuffle: each position swaps with a random one from itself to the end.
        // With 4 starters the draws are below 4, 3 and 2; the last position has nothing left to
        // swap with.
        for (qsizetype i = 0; i + 1 < n; ++i) {
            const auto j = qsizetype(generator.below(std::uint64_t(n - i)));
            if (j != 0)
                shuffled.swapItemsAt(i, i + j);
        }
    }
    // Two passes put the specific starters first and keep the shuffled order within each half.
    // This must follow the shuffle, which would otherwise mix the halves again.
    QList<Starter> ordered;
    for (const Starter &starter : std::as_const(shuffled))
        if (starter.isSpecific)
            ordered.append(starter);
    for (const Starter &starter : std::as_const(shuffled))
        if (!starter.isSpecific)
            ordered.append(starter);

    QList<Starter> taken;
    // Takes at most one starter of each kind. From the kinds ask, ask, numbers, write and a count
    // of 3 it takes ask, numbers and write, passing over the second ask.
    for (const Starter &starter : std::as_const(ordered)) {
        // Tested before anything is added, so a count of zero or less gives an empty list.
        if (taken.size() >= count)
            break;
        const bool kindTaken =
            std::any_of(taken.cbegin(), taken.cend(), [&starter](const Starter &t) { return t.kind == starter.kind; });
        if (!kindTaken)
            taken.append(starter);
    }
    // Fills the places left when there are fewer kinds than count, in the same order. In the
    // example above, a count of 4 adds the second ask at the end. If the starters run out, the
    // result is shorter than count.
    for (const Starter &starter : std::as_const(ordered)) {
        if (taken.size() >= count)
            break;
        if (!taken.contains(starter))
            taken.append(starter);
    }
    return taken;
}

} // namespace wenlo::Starters
