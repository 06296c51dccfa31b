/*
 * Parses report expressions into node trees and evaluates them against an ExpressionContext. The
 * recursive-descent Parser gives * and / precedence over + and -, both left-associative. It
 * handles unary signs, parentheses, numbers, quoted texts, <...> references, alias."Field" fields,
 * bare names and aggregate calls. evaluate walks a tree, asking the context for fields, names and
 * aggregate results and doing the arithmetic itself: texts join, dates shift by days, and division
 * by zero gives an empty value. collectAggregates and usesName let callers inspect a tree without
 * evaluating it.
 */
#include "report/ReportExpression.h"

#include "report/ReportError.h"
#include "report/ReportFormat.h"

#include <cmath>

namespace report {
namespace {

// Identifiers start with a letter or an underscore, and their later characters may also be digits
// or '#'.
bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

class Parser {
public:
    explicit Parser(const QString& text) : text_(text) {}

    // The whole text must be consumed. "1 2" parses 1 and then fails on the leftover "2".
    ExprPtr parseAll() {
        ExprPtr e = parseSum();
        skipBlanks();
        if (pos_ < text_.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(text_.mid(pos_)));
        return e;
    }

private:
    [[noreturn]] void fail(const QString& reason) { throw ReportError(reason); }

    void skipBlanks() {
        while (pos_ < text_.size() && text_.at(pos_).isSpace())
            ++pos_;
    }

    // Skips blanks before looking, so spaces are allowed around every operator and bracket.
    bool accept(QChar c) {
        skipBlanks();
        if (pos_ < text_.size() && text_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    static ExprPtr binary(QChar op, ExprPtr left, ExprPtr right) {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(left));
        n->args.push_back(std::move(right));
        return n;
    }

    // Parsing, evaluating and freeing an expression each recurse once per level of its tree: a bound keeps
    // a runaway template from running out of stack.
    void countNode() {
        // nodes_ counts every operand level and every operator across the whole text, so the cap
        // of 2000 bounds the size of the tree as well as its depth.
        if (++nodes_ > kMaxNodes)
            fail(QStringLiteral("expression too long"));
    }

    // A left-associative level of two operators over the next level.
    ExprPtr parseLevel(QChar first, QChar second, ExprPtr (Parser::*next)()) {
        // Example: "8-3-2" builds (8-3)-2, which is 3, not 8-(3-2).
        ExprPtr left = (this->*next)();
        for (;;) {
            const QChar op = accept(first) ? first : accept(second) ? second : QChar();
            if (op.isNull())
                return left;
            countNode();
            left = binary(op, std::move(left), (this->*next)());
        }
    }

    ExprPtr parseSum() { return parseLevel(u'+', u'-', &Parser::parseProduct); }
    ExprPtr parseProduct() { return parseLevel(u'*', u'/', &Parser::parseUnary); }

    // Each parenthesis and each unary sign passes through here again, so nesting_ holds the
    // current depth. Going past 200 levels fails.
    ExprPtr parseUnary() {
        countNode();
        if (++nesting_ > kMaxNesting)
            fail(QStringLiteral("expression nested too deeply"));
        ExprPtr e = parseUnaryOperand();
        --nesting_;
        return e;
    }

    ExprPtr parseUnaryOperand() {
        // A leading plus builds no node, so "+5" parses as 5.
        if (accept(u'+'))
            return parseUnary();
        if (accept(u'-')) {
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Negate;
            n->args.push_back(parseUnary());
            return n;
        }
        return parsePrimary();
    }

    ExprPtr parsePrimary() {
        skipBlanks();
        if (pos_ >= text_.size())
            fail(QStringLiteral("missing operand"));
        const QChar c = text_.at(pos_);
        if (c == u'(') {
            ++pos_;
            ExprPtr e = parseSum();
            if (!accept(u')'))
                fail(QStringLiteral("missing \")\""));
            return e;
        }
        // Numbers must start with a digit, so ".5" fails as unexpected.
        if (c.isDigit())
            return parseNumber();
        if (c == u'\'')
            return literal(Value(readQuoted(u'\'')));
        if (c == u'<')
            return parseReference();
        if (isIdentStart(c))
            return parseIdentifier();
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    static ExprPtr literal(Value v) {
        auto n = std::make_unique<ExprNode>();
        n->literal = std::move(v);
        return n;
    }

    ExprPtr parseNumber() {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && (text_.at(pos_).isDigit() || text_.at(pos_) == u'.'))
            ++pos_;
        bool ok = false;
        const double v = text_.mid(start, pos_ - start).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("bad number \"%1\"").arg(text_.mid(start, pos_ - start)));
        return literal(Value(v));
    }

    // A quoted text; a doubled quote stands for one.
    QString readQuoted(QChar quote) {
        // Example: 'it''s' reads as it's. The opening quote is skipped first, and the closing one
        // is consumed.
        QString out;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size())
                fail(QStringLiteral("unterminated text"));
            const QChar c = text_.at(pos_++);
            if (c != quote) {
                out += c;
            } else if (pos_ < text_.size() && text_.at(pos_) == quote) {
                out += c;
                ++pos_;
            } else {
                return out;
            }
        }
    }

    static ExprPtr field(const QString& alias, const QString& fieldName) {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Field;
        n->alias = alias;
        n->name = fieldName;
        return n;
    }

    static ExprPtr nameNode(const QString& identifier) {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Name;
        n->name = identifier;
        return n;
    }

    // <alias."Field"> or <Variable>
    ExprPtr parseReference() {
        // The reference ends at the first '>', so no name or field inside it can contain one.
        const qsizetype end = text_.indexOf(u'>', pos_ + 1);
        if (end < 0)
            fail(QStringLiteral("missing \">\""));
        const QString inner = text_.mid(pos_ + 1, end - pos_ - 1).trimmed();
        pos_ = end + 1;
        const qsizetype dot = inner.indexOf(QStringLiteral(".\""));
        // Example: <Sales."Total"> gives alias Sales and field Total. Anything not in that shape,
        // such as <Total>, becomes a name.
        if (dot > 0 && inner.endsWith(u'"') && inner.size() > dot + 2)
            return field(inner.left(dot).trimmed(), inner.mid(dot + 2, inner.size() - dot - 3));
        if (inner.isEmpty())
            fail(QStringLiteral("empty reference"));
        return nameNode(inner);
    }

    ExprPtr parseIdentifier() {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && isIdentChar(text_.at(pos_)))
            ++pos_;
        const QString identifier = text_.mid(start, pos_ - start);
        // alias."Field" without angle brackets is a field too. Its field name is read as a quoted
        // text, so a doubled " inside stands for one.
        if (pos_ + 1 < text_.size() && text_.at(pos_) == u'.' && text_.at(pos_ + 1) == u'"') {
            ++pos_;
            return field(identifier, readQuoted(u'"'));
        }
        // An identifier not followed by "(" is a bare name. accept skips blanks, so "SUM (" is
        // still a call.
        if (!accept(u'('))
            return nameNode(identifier);
        auto call = std::make_unique<ExprNode>();
        call->kind = ExprNode::Kind::Call;
        call->name = identifier;
        if (!accept(u')')) {
            do {
                call->args.push_back(parseSum());
            } while (accept(u','));
            if (!accept(u')'))
                fail(QStringLiteral("missing \")\""));
        }
        // Only the five aggregates are callable, and their arguments are checked here, so a call
        // reaching evaluation has already passed these checks.
        if (!isAggregateCall(*call))
            fail(QStringLiteral("unknown function \"%1\"").arg(identifier));
        const bool isCount = identifier.compare(QStringLiteral("COUNT"), Qt::CaseInsensitive) == 0;
        // COUNT takes one or two arguments and the others take two or three; the last required
        // argument must be a bare name. So SUM(<DS."X">, Band1) passes, while SUM(1, 2) fails
        // because its second argument is a literal.
        const size_t minArgs = isCount ? 1 : 2;
        if (call->args.size() < minArgs || call->args.size() > minArgs + 1 ||
            call->args[minArgs - 1]->kind != ExprNode::Kind::Name)
            fail(QStringLiteral("bad arguments to \"%1\"").arg(identifier));
        return call;
    }

    static constexpr int kMaxNesting = 200;
    static constexpr int kMaxNodes = 2000;

    // Held by reference, so the text must outlive the parser; parseExpression uses the parser only
    // within the one call.
    const QString& text_;
    qsizetype pos_ = 0;
    int nesting_ = 0;
    int nodes_ = 0;
};

// A text counts as a number only when numberInText reads it. A blank text gives 0, and any other
// unreadable text raises ReportError. Any variant not handled below gives 0.
double asNumber(const Value& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    // Templates do date arithmetic in days.
    if (const auto* t = std::get_if<QDateTime>(&v))
        return daysFromDateTime(*t);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (const auto* s = std::get_if<QString>(&v)) {
        const std::optional<double> d = numberInText(v);
        if (!d && !s->trimmed().isEmpty())
            throw ReportError(QStringLiteral("\"%1\" is not a number").arg(*s));
        return d.value_or(0);
    }
    return 0;
}

// Far beyond any printable text; variables adding themselves up could otherwise double a text until memory
// runs out.
constexpr qsizetype kMaxText = qsizetype{1} << 24;

qsizetype textSize(const Value& v) {
    const auto* s = std::get_if<QString>(&v);
    return s ? s->size() : 0;
}

Value negate(const Value& v, ExpressionContext& context) {
    // The size reported is only that of the operand's text; the base context's readingText ignores
    // it.
    context.readingText(textSize(v));
    return Value(-asNumber(v));
}

Value applyBinary(QChar op, const Value& a, const Value& b, ExpressionContext& context) {
    context.readingText(textSize(a) + textSize(b));
    // A number and a text of digits (a field the data set keeps as text) add up; any other text joins.
    const bool numbers = (isNumber(a) && numberInText(b)) || (numberInText(a) && isNumber(b));
    if (op == u'+' && (isText(a) || isText(b)) && !numbers) {
        const QString left = context.text(a), right = context.text(b);
        // The check runs on the formatted texts before joining, so a result never exceeds 2^24,
        // which is 16,777,216 characters.
        if (left.size() + right.size() > kMaxText)
            throw ReportError(QStringLiteral("text too long"));
        return Value(left + right);
    }
    const double x = asNumber(a), y = asNumber(b);
    // A date moved by a number of days, or by a time of day (Date + Time), is still a date; the difference
    // of two dates is a number of days.
    const bool dated = op == u'+' ? isDate(a) || isDate(b) : isDate(a) && !isDate(b);
    if (op == u'+')
        return dated ? Value(dateTimeFromDays(x + y)) : Value(x + y);
    if (op == u'-')
        return dated ? Value(dateTimeFromDays(x - y)) : Value(x - y);
    if (op == u'*')
        return Value(x * y);
    // An empty page of a report must not fail on an average over no rows: x/0 prints empty.
    if (y == 0)
        return Value();
    return Value(x / y);
}

} // namespace

ExprPtr parseExpression(const QString& text) {
    return Parser(text).parseAll();
}

QString ExpressionContext::text(const Value& value) {
    // The base context formats with a default display format and default settings.
    return formatValue(value, DisplayFormat{}, ReportSettings{});
}

void ExpressionContext::readingText(qsizetype) {}

// The recursion is as deep as the tree, which the parser's bounds keep limited. An aggregate
// call's arguments are not evaluated here; the whole node goes to context.aggregate.
Value evaluate(const ExprNode& node, ExpressionContext& context) {
    switch (node.kind) {
    case ExprNode::Kind::Literal:
        return node.literal;
    case ExprNode::Kind::Field:
        return context.field(node.alias, node.name);
    case ExprNode::Kind::Name:
        return context.name(node.name);
    case ExprNode::Kind::Negate:
        return negate(evaluate(*node.args[0], context), context);
    case ExprNode::Kind::Binary:
        return applyBinary(node.op, evaluate(*node.args[0], context), evaluate(*node.args[1], context),
                           context);
    case ExprNode::Kind::Call:
        return context.aggregate(node);
    }
    // Reached only for a kind the switch does not list, and it yields an empty value.
    return {};
}

bool isAggregateCall(const ExprNode& node) {
    if (node.kind != ExprNode::Kind::Call)
        return false;
    // Names compare ignoring case, so Sum and sum are aggregates too.
    static const char16_t* const names[] = {u"SUM", u"MIN", u"MAX", u"AVG", u"COUNT"};
    for (const char16_t* n : names)
        if (node.name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void collectAggregates(const ExprNode& node, std::vector<const ExprNode*>& out) {
    // An aggregate's own arguments are not searched, so an aggregate nested inside another is not
    // collected.
    if (isAggregateCall(node)) {
        out.push_back(&node);
        return;
    }
    for (const auto& a : node.args)
        collectAggregates(*a, out);
}

// Searches the whole tree depth-first, aggregate arguments included, comparing names ignoring
// case.
bool usesName(const ExprNode& node, const QString& identifier) {
    if (node.kind == ExprNode::Kind::Name && node.name.compare(identifier, Qt::CaseInsensitive) == 0)
        return true;
    for (const auto& a : node.args)
        if (usesName(*a, identifier))
            return true;
    return false;
}

} // namespace report
