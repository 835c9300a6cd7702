/*
 * Tests the console built-ins against in-memory sinks. The machine gets a shared vector that
 * collects output entries and a shared deque from which it takes input lines, and the test reads
 * both back. Each print-like call adds exactly one entry. enter and input write their prompt as a
 * separate entry before taking a line. Each read built-in consumes one queued line and gives empty
 * text or zero once the queue runs out.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "call_builtin.h"

namespace orlith {
namespace {

using test::call_builtin;
using test::str;

// The sinks are shared pointers held both here and by the machine, so the test sees each entry the
// machine writes and each line it takes.
struct Sinks {
    VmOutputSink out = std::make_shared<std::vector<std::string>>();
    VmInputSink in = std::make_shared<std::deque<std::string>>();
    OrlithVM vm;

    explicit Sinks(std::deque<std::string> lines = {}) {
        *in = std::move(lines);
        // The queue is filled before the sinks are attached, so the first read already sees every
        // line.
        vm.with_output_sink(out).with_input_sink(in);
    }
};

TEST(ConsoleBuiltins, PrintJoinsDisplaysIntoOneSinkEntryWithoutLineEnd) {
    for (BuiltinId id : {BuiltinId::print, BuiltinId::show}) {
        Sinks s;
        auto r = call_builtin(s.vm, id, {VmValue::make_int(1), str("a"), VmValue::make_bool(true)});
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.value().is_unit());
        r = call_builtin(s.vm, id, {});
        ASSERT_TRUE(r.ok());
        // Values are joined with single blanks and get no line end; a call with no arguments still
        // adds an empty entry.
        EXPECT_EQ(*s.out, (std::vector<std::string>{"1 a true", ""}));
    }
}

TEST(ConsoleBuiltins, PutsWritesItsFirstArgumentAndGivesZero) {
    Sinks s;
    auto r = call_builtin(s.vm, BuiltinId::puts, {VmValue::make_float(2.0), str("ignored")});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value().is_int());
    // puts writes only its first argument and returns Int 0; Float 2.0 displays as "2", and an
    // empty call adds "".
    EXPECT_EQ(r.value().as_int(), 0);
    ASSERT_TRUE(call_builtin(s.vm, BuiltinId::puts, {}).ok());
    EXPECT_EQ(*s.out, (std::vector<std::string>{"2", ""}));
}

TEST(ConsoleBuiltins, EnterAddsThePromptAsItsOwnEntryThenReadsALine) {
    for (BuiltinId id : {BuiltinId::enter, BuiltinId::input}) {
        Sinks s({"Ada", "rest"});
        auto r = call_builtin(s.vm, id, {str("Name? ")});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value().as_string(), "Ada");
        EXPECT_EQ(*s.out, (std::vector<std::string>{"Name? "}));
        EXPECT_EQ(*s.in, (std::deque<std::string>{"rest"}));
        // Without a prompt nothing is written.
        r = call_builtin(s.vm, id, {});
        EXPECT_EQ(r.value().as_string(), "rest");
        // The output still holds only the first prompt, because the call without a prompt added no
        // entry.
        EXPECT_EQ(s.out->size(), 1u);
    }
}

TEST(ConsoleBuiltins, ReadLineTakesEntriesUnchangedAndEmptyQueueGivesEmptyText) {
    Sinks s({" keep \r"});
    // The entry comes back byte for byte, with its blanks and carriage return kept; a second read
    // on the empty queue gives "".
    EXPECT_EQ(call_builtin(s.vm, BuiltinId::io_read_line, {}).value().as_string(), " keep \r");
    EXPECT_EQ(call_builtin(s.vm, BuiltinId::io_read_line, {}).value().as_string(), "");
}

TEST(ConsoleBuiltins, ReadIntParsesTrimmedDecimalOrGivesZero) {
    Sinks s({"12", "abc", " 7 ", "-9223372036854775808", "9223372036854775808", "+3", "1.5"});
    // There are eight expectations for seven lines: the eighth read finds the queue empty and
    // gives 0. "9223372036854775808", one past Int max, gives 0, as do "abc" and "1.5"; "+3" and "
    // 7 " parse.
    const std::vector<std::int64_t> expected = {12, 0, 7, INT64_MIN, 0, 3, 0, 0};
    for (std::int64_t want : expected) {
        auto r = call_builtin(s.vm, BuiltinId::io_read_int, {});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value().as_int(), want);
    }
}

TEST(ConsoleBuiltins, ReadCharTakesTheFirstCharacterAndDropsTheEntry) {
    // Four reads are made for three entries: the empty entry and then the empty queue both give
    // "", and "ñandú" gives its two-byte first character whole.
    Sinks s({"xyz", "", "ñandú"});
    EXPECT_EQ(call_builtin(s.vm, BuiltinId::io_read_char, {}).value().as_string(), "x");
    EXPECT_EQ(call_builtin(s.vm, BuiltinId::io_read_char, {}).value().as_string(), "");
    EXPECT_EQ(call_builtin(s.vm, BuiltinId::io_read_char, {}).value().as_string(), "ñ");
    EXPECT_EQ(call_builtin(s.vm, BuiltinId::io_read_char, {}).value().as_string(), "");
    EXPECT_TRUE(s.in->empty());
}

}  // namespace
}  // namespace orlith
