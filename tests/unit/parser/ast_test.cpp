/*
 * Checks the parsed tree outside the grammar tables: the kind read back for each item and
 * statement, deep copies made by clone(), the text form of type annotations and the names of
 * binary operators. Each copy is first compared with its source through dump(). The copy is then
 * changed and the original read again, so a node shared between them would show up as a change in
 * the original.
 */
#include <gtest/gtest.h>

#include "tree_dump.h"

namespace orlith {
namespace {

using testing::dump;
using testing::parse;

// Each top-level form appears once, so each ItemKind can be read back by index. A bare `y = 1` at
// top level becomes a Statement item, reached through as<Stmt>() and then as<AssignStmt>().
TEST(Ast, KindsFollowVariantOrder) {
    auto program = parse(
        "fn f():\n    x\n"
        "extern fn g()\n"
        "struct S:\n    a: Int\n"
        "y = 1\n"
        "include 'std:io'\n");
    ASSERT_TRUE(program.ok()) << program.error();
    ASSERT_EQ(program->items.size(), 5u);
    EXPECT_EQ(program->items[0].kind(), ItemKind::Function);
    EXPECT_EQ(program->items[1].kind(), ItemKind::ExternFunction);
    EXPECT_EQ(program->items[2].kind(), ItemKind::Struct);
    EXPECT_EQ(program->items[3].kind(), ItemKind::Statement);
    EXPECT_EQ(program->items[4].kind(), ItemKind::Include);
    EXPECT_EQ(program->items[3].as<Stmt>()->kind(), StmtKind::Assign);
    EXPECT_EQ(program->items[3].as<Stmt>()->as<AssignStmt>()->value.kind(), ExprKind::Literal);
}

// The source packs a generic parameter type, a tuple, an array and a map whose value is a
// tuple-index member access, so clone() has to copy through each of these node types.
TEST(Ast, DeepCopySharesNothing) {
    auto parsed = parse("fn f(a: List[Int]) -> Int:\n    let t = (1, [2], {'k': a.0})\n    return t\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const Program& original = parsed.value();
    Program copy = original.clone();
    EXPECT_EQ(dump(copy), dump(original));
    EXPECT_EQ(copy.span, original.span);

    auto& fn = *copy.items[0].as<FunctionDecl>();
    // Dropping the copy's last statement and renaming its type argument must leave the original
    // with 2 statements and "List[Int]". If the statement vector or the annotation were shared,
    // the original would change too.
    fn.body.statements.pop_back();
    fn.params[0].type_annotation.args[0].name = "Float";
    EXPECT_EQ(original.items[0].as<FunctionDecl>()->body.statements.size(), 2u);
    EXPECT_EQ(original.items[0].as<FunctionDecl>()->params[0].type_annotation.to_string(), "List[Int]");

    // The tuple-access member keeps its digit field through a copy.
    const auto& let = *original.items[0].as<FunctionDecl>()->body.statements[0].as<LetStmt>();
    // The value is the first map entry inside the tuple's third element, `a.0`, cloned on its own.
    // Comparing the raw pointers from get() shows that the clone's object is a new node rather
    // than the original's.
    const Expr member = let.value.as<TupleExpr>()->elements[2].as<MapExpr>()->entries[0].value.clone();
    ASSERT_TRUE(member.is<MemberExpr>());
    EXPECT_EQ(member.as<MemberExpr>()->field, "0");
    EXPECT_NE(member.as<MemberExpr>()->object.get(), let.value.as<TupleExpr>()
                                                         ->elements[2]
                                                         .as<MapExpr>()
                                                         ->entries[0]
                                                         .value.as<MemberExpr>()
                                                         ->object.get());
}

// One source holds struct, extern with an explicit ABI string and include items. Inside f it uses
// let with a tuple type, assignment to a name, a field and an index, if/elif/else, while, for,
// try/catch, return, break, continue and throw, and expressions such as unary minus, not, %, null,
// float comparison, grouping, the empty tuple and the empty map.
TEST(Ast, CloneEveryStatementAndExpressionForm) {
    const char* source =
        "struct P:\n    x: Int\n"
        "extern \"C\" fn puts(s: String) -> Int\n"
        "include 'local:x.ol'\n"
        "fn f(p: P, m: Map[String, Int]):\n"
        "    let a: (Int, [Bool]) = (1, [true, false])\n"
        "    a = -a\n"
        "    p.x = not p.x\n"
        "    m['k'] = m['k'] % 2\n"
        "    if a == null:\n        return\n    elif a:\n        break\n    else:\n        continue\n"
        "    while a <= 1.5:\n        throw 'x'\n"
        "    for i in range(3):\n        show((i), ())\n"
        "    try:\n        g()\n    catch e:\n        h(e)\n"
        "    return {}\n";
    auto parsed = parse(source);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const Program copy = parsed->clone();
    EXPECT_EQ(dump(copy), dump(parsed.value()));
    // Besides the dump, span and kind are compared item by item.
    for (std::size_t i = 0; i < copy.items.size(); ++i) {
        EXPECT_EQ(copy.items[i].span(), parsed->items[i].span());
        EXPECT_EQ(copy.items[i].kind(), parsed->items[i].kind());
    }
}

TEST(Ast, TypeAnnotationTextForm) {
    // The braces give a name, the type arguments and a third member left empty. to_string joins
    // the arguments with ", " inside brackets, and a name with no arguments prints bare, as
    // "Tuple" shows.
    const TypeAnnotation nested{"Map", {{"String", {}, {}}, {"List", {{"Int", {}, {}}}, {}}}, {}};
    EXPECT_EQ(nested.to_string(), "Map[String, List[Int]]");
    EXPECT_EQ((TypeAnnotation{"Tuple", {}, {}}).to_string(), "Tuple");
    EXPECT_EQ(nested.clone().to_string(), "Map[String, List[Int]]");
}

TEST(Ast, BinaryOpNames) {
    const std::pair<BinaryOp, const char*> names[] = {
        {BinaryOp::Add, "Add"},   {BinaryOp::Sub, "Sub"}, {BinaryOp::Mul, "Mul"},     {BinaryOp::Div, "Div"},
        {BinaryOp::Mod, "Mod"},   {BinaryOp::Eq, "Eq"},   {BinaryOp::NotEq, "NotEq"}, {BinaryOp::Lt, "Lt"},
        {BinaryOp::LtEq, "LtEq"}, {BinaryOp::Gt, "Gt"},   {BinaryOp::GtEq, "GtEq"},   {BinaryOp::And, "And"},
        {BinaryOp::Or, "Or"},
    };
    // Each BinaryOp maps to its enumerator's own name. These are the names the expression dumps
    // use, as in "(Add 1 2)".
    for (const auto& [op, name] : names) EXPECT_EQ(ast::binary_op_name(op), name);
}

}  // namespace
}  // namespace orlith
