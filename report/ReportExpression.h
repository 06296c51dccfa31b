#pragma once
// Expressions inside memo text: fields, variables, system names, aggregates, literals and arithmetic.
#include "report/ReportValue.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace report {

struct ExprNode {
    enum class Kind : uint8_t { Literal, Field, Name, Negate, Binary, Call };
    Kind kind = Kind::Literal;
    Value literal;
    QString alias; // Field: the data set's name
    QString name;  // Field: the field; Name: the identifier; Call: the function
    QChar op;      // Binary: + - * /
    std::vector<std::unique_ptr<ExprNode>> args;
};
using ExprPtr = std::unique_ptr<ExprNode>;

// Raises ReportError with the reason when the text is not an expression the engine reads.
ExprPtr parseExpression(const QString& text);

class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    virtual Value field(const QString& alias, const QString& field) = 0;
    virtual Value name(const QString& identifier) = 0;
    virtual Value aggregate(const ExprNode& call) = 0;
    // A value joined to a text reads as a memo without a display format prints it; by default under the
    // default settings.
    virtual QString text(const Value& value);
    // Told the characters of the texts each operator reads, to join them or to read numbers out of them,
    // before it reads them; by default nothing is done.
    virtual void readingText(qsizetype characters);
};

Value evaluate(const ExprNode& node, ExpressionContext& context);

// SUM, MIN, MAX, AVG and COUNT, case-insensitive.
bool isAggregateCall(const ExprNode& node);
void collectAggregates(const ExprNode& node, std::vector<const ExprNode*>& out);
bool usesName(const ExprNode& node, const QString& identifier);

} // namespace report
