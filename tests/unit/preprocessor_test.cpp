#include "source/preprocessor.h"

#include "bound_module_records.h"
#include "codegen/code_buffer.h"
#include "compiler/context.h"
#include "diagnostics/diagnostics.h"
#include "compiler/compiling_state.h"
#include "compiler/whole_source.h"
#include "files/file_names.h"
#include "source/token.h"
#include "compiler_records.h"
#include "source/keyword_table.h"
#include "symbols/symbol_table.h"

#include <filesystem>
#include <tuple>

using omlc_test::Lexeme;
using omlc_test::CompilerSourceTest;
using omlc_test::tokens;
using omlc_test::sources;
using omlc_test::run_files;
using omlc_test::file_names;

namespace {

namespace code = source::token_code;

class Preprocessor : public CompilerSourceTest {
 protected:
  // Compiles the content as the whole main source and returns the
  // diagnostics it printed, without the "Compiling..." line before them.
  std::string compile(const std::string& content, const std::string& name = "main.s") {
    // Conditions are compiled as expressions, into the code buffer that a
    // compilation has made before it reads any directive.
    codegen::initialise_code_buffer(omlc_test::code_buffer());
    source::open_source(sources(), run_files(), write(name, content));
    exit_code_ = exit_code_of([&] { compiler::compile_whole_source(cx); });
    std::string text = output();
    const std::string opening = "\nCompiling...";
    if (text.rfind(opening, 0) == 0) text.erase(0, opening.size());
    if (!text.empty() && text.front() == '\n') text.erase(0, 1);
    return text;
  }

  // Opens the content and carries out the directive it begins with.
  std::string directive(const std::string& content) {
    codegen::initialise_code_buffer(omlc_test::code_buffer());
    open_main(content);
    exit_code_ = exit_code_of([] { source::compile_directive(sources(), run_files(), omlc_test::symbol_table()); });
    return output();
  }

  struct Stop {
    const char* source;
    const char* printed;
  };
  // Each source, compiled in a run of its own, ends the run with exactly
  // that diagnostic.
  void expect_stops(std::initializer_list<Stop> cases) {
    for (const Stop& c : cases) {
      fresh_run();
      EXPECT_EQ(compile(c.source), c.printed) << c.source;
      EXPECT_EQ(exit_code_, 2) << c.source;
    }
  }

  static bool declared(const std::string& name) { return symbols::find(omlc_test::symbol_table(), name) != nullptr; }
  static std::int32_t value_of(const std::string& name) {
    return symbols::find(omlc_test::symbol_table(), name)->value;
  }

  int exit_code_ = -1;
};

TEST_F(Preprocessor, DefineMakesIntegerConstants) {
  EXPECT_EQ(compile("#define Letter \"A\"\n"
                    "#define Quote 'q'\n"
                    "#define Negative -5\n"
                    "#define Hex 0FFh\n"
                    "#define Sum Negative + 7\n"),
            "");
  EXPECT_EQ(exit_code_, -1);
  EXPECT_EQ(value_of("Letter"), 65);  // "A"
  EXPECT_EQ(value_of("Quote"), 113);  // 'q' is 0x71
  EXPECT_EQ(value_of("Negative"), -5);
  EXPECT_EQ(value_of("Hex"), 255);
  EXPECT_EQ(value_of("Sum"), 2);
  const symbols::Symbol& letter = *symbols::find(omlc_test::symbol_table(), "Letter");
  EXPECT_EQ(letter.kind, symbols::Kind::variable);
  EXPECT_EQ(letter.type, symbols::type::integer);
  // Constant, used, given, defined and assigned, like a named constant.
  EXPECT_EQ(letter.flags, 0x1Fu);
  EXPECT_TRUE(letter.global);
  EXPECT_EQ(sources().preprocessor.open_blocks, 0);
}

// Top level and key definitions define globally, every other body locally.
TEST_F(Preprocessor, DefineInsideBodiesIsLocal) {
  using compiler::DeclarationContext;
  struct Case {
    DeclarationContext context;
    bool global;
  };
  const Case cases[] = {
      {DeclarationContext::top_level, true},  {DeclarationContext::key_definition, true},
      {DeclarationContext::procedure, false}, {DeclarationContext::menu, false},
      {DeclarationContext::command_map, false}, {DeclarationContext::configuration, false},
      {DeclarationContext::help_or_data, false},
  };
  for (const Case& c : cases) {
    fresh_run();
    cx.compiling.block.context = c.context;
    EXPECT_EQ(directive("#define Depth 3\n"), "");
    symbols::SymbolTableState& table = omlc_test::symbol_table();
    const symbols::Symbol* global = symbols::find_in_scope(table, table.global, "Depth");
    const symbols::Symbol* local = symbols::find_in_scope(table, table.local, "Depth");
    EXPECT_EQ(global != nullptr, c.global) << static_cast<int>(c.context);
    EXPECT_EQ(local != nullptr, !c.global) << static_cast<int>(c.context);
    EXPECT_EQ(symbols::find(omlc_test::symbol_table(), "Depth")->value, 3);
  }
}

TEST_F(Preprocessor, DefineOfADeclaredNameIsADuplicate) {
  EXPECT_EQ(compile("#define Twice 1\n#define twice 2\n"), "Error   2327  (2,9)      duplicate identifier 'twice'\n");
  EXPECT_EQ(exit_code_, 2);
}

// An unknown name is only a note; the name is left for the parser that met
// the "#", and a blank after the "#" makes the name empty.
TEST_F(Preprocessor, UnknownDirectiveWhileCompilingLeavesItsName) {
  EXPECT_EQ(directive("  #Frob next\n"), "Note    0007  (1,3)      Unknown compiler directive '#Frob'\n");
  EXPECT_EQ(exit_code_, -1);
  EXPECT_EQ(current(), (Lexeme{code::identifier, "Frob", 1, 4}));

  fresh_run();
  EXPECT_EQ(directive("# endif\n"), "Note    0007  (1,1)      Unknown compiler directive '#'\n");
  EXPECT_EQ(current(), (Lexeme{code::identifier, "", 1, 2}));
  source::next_token(tokens());
  EXPECT_EQ(current(), (Lexeme{code::keyword_endif, "endif", 1, 3}));
}

// What every list of items relies on: all the directives that stand
// together are carried out, and the next item's first token is current.
TEST_F(Preprocessor, DirectivesBetweenItemsRunUpToTheNextItem) {
  codegen::initialise_code_buffer(omlc_test::code_buffer());
  open_main("#define A 1\n#define B 2 x\n");
  source::compile_directives_between_items(sources(), run_files(), omlc_test::symbol_table());
  EXPECT_EQ(output(), "");
  EXPECT_TRUE(declared("A"));
  EXPECT_TRUE(declared("B"));
  EXPECT_EQ(current(), (Lexeme{code::identifier, "x", 2, 13}));
  // Without a directive at the current token nothing is read.
  source::compile_directives_between_items(sources(), run_files(), omlc_test::symbol_table());
  EXPECT_EQ(current(), (Lexeme{code::identifier, "x", 2, 13}));
}

TEST_F(Preprocessor, DirectiveNamesIgnoreCase) {
  EXPECT_EQ(compile("#DEFINE A 1\n#IfDef A\n#Define B 2\n#ENDIF\n"), "");
  EXPECT_TRUE(declared("B"));
}

// The text of a message is exactly one token; what follows is source again.
TEST_F(Preprocessor, MessagesTakeOneTokenAsTheirText) {
  struct Case {
    const char* source;
    const char* printed;
    Lexeme after;
  };
  const Case cases[] = {
      {"#message hello world\n", "Note    0007  (1,10)     Message directive: hello\n",
       {code::identifier, "world", 1, 16}},
      {"#message \"two words\" x\n", "Note    0007  (1,10)     Message directive: two words\n",
       {code::identifier, "x", 1, 22}},
      {"#message 0x1F\n", "Note    0007  (1,10)     Message directive: 0x1F\n", {code::end_of_input, "", 2, 1}},
      {"#warn 'careful' ;\n", "Warning 1109  (1,7)      Warn directive: careful\n", {code::semicolon, ";", 1, 17}},
  };
  for (const Case& c : cases) {
    fresh_run();
    EXPECT_EQ(directive(c.source), c.printed) << c.source;
    EXPECT_EQ(current(), c.after) << c.source;
  }
  EXPECT_EQ(diagnostics::diagnostics_state().exit_level, 1);
}

TEST_F(Preprocessor, ErrorDirectiveEndsTheRun) {
  EXPECT_EQ(compile("#define A 1\n  #error \"stop here\"\n#define B 2\n"),
            "Error   2350  (2,10)     Error directive: stop here\n");
  EXPECT_EQ(exit_code_, 2);
  EXPECT_FALSE(declared("B"));
}

TEST_F(Preprocessor, ElseAfterATrueBranchSkipsNestedConditionals) {
  EXPECT_EQ(compile("#if 1\n"
                    "#define A 1\n"
                    "#else\n"
                    "#if 1\n"
                    "#define B 2\n"
                    "#else\n"
                    "#define C 3\n"
                    "#endif\n"
                    "#define D 4\n"
                    "#endif\n"
                    "#define E 5\n"),
            "");
  EXPECT_TRUE(declared("A"));
  EXPECT_FALSE(declared("B"));
  EXPECT_FALSE(declared("C"));
  EXPECT_FALSE(declared("D"));
  EXPECT_TRUE(declared("E"));
  EXPECT_EQ(sources().preprocessor.open_blocks, 0);
}

// A false condition compiles the "#else" of its own depth, not that of a
// nested conditional.
TEST_F(Preprocessor, FalseBranchGoesOnAtItsOwnElse) {
  EXPECT_EQ(compile("#ifdef Nothing\n"
                    "#ifdef MaxInt\n"
                    "#define A 1\n"
                    "#else\n"
                    "#define B 2\n"
                    "#endif\n"
                    "#else\n"
                    "#define C 3\n"
                    "#endif\n"),
            "");
  EXPECT_FALSE(declared("A"));
  EXPECT_FALSE(declared("B"));
  EXPECT_TRUE(declared("C"));
  EXPECT_EQ(sources().preprocessor.open_blocks, 0);
}

// The predefined symbols are there from the start, with or without a value
// an expression could read.
TEST_F(Preprocessor, PredefinedSymbolsAreDeclared) {
  EXPECT_EQ(compile("#ifdef MaxInt\n#define A 1\n#endif\n"
                    "#ifndef Main\n#define B 2\n#endif\n"
                    "#ifndef WhenPurged\n#define C 3\n#else\n#define D 4\n#endif\n"),
            "");
  EXPECT_TRUE(declared("A"));
  EXPECT_FALSE(declared("B"));
  EXPECT_FALSE(declared("C"));
  EXPECT_TRUE(declared("D"));
}

// Only the conditionals are followed in a skipped branch; nothing else is
// carried out, and the lexer reports nothing there. A "#" is an ordinary
// token there, so "# endif" closes the nested block.
TEST_F(Preprocessor, SkippedBranchCarriesOutNothing) {
  EXPECT_EQ(compile("#if 0\n"
                    "#include \"missing.s\"\n"
                    "#define Q 1\n"
                    "#error stop\n"
                    "#warning Bogus 1\n"
                    "#message m\n"
                    "#warn w\n"
                    "#ifexist\n"
                    "# endif\n"
                    "\"open string\n"
                    "% 12b _NOPE_ ~\n"
                    "#endif\n"
                    "#define After 1\n"),
            "");
  EXPECT_EQ(exit_code_, -1);
  EXPECT_FALSE(declared("Q"));
  EXPECT_TRUE(declared("After"));
  EXPECT_FALSE(source::skipping(sources().lexer));
  EXPECT_TRUE(source::immediate_reporting(sources().lexer));
  EXPECT_EQ(sources().preprocessor.open_blocks, 0);
}

TEST_F(Preprocessor, UnknownDirectiveInASkippedBranchIsFatal) {
  expect_stops({
      {"#if 0\n#Frob\n#endif\n", "Error   2323  (2,2)      Unknown compiler directive '#Frob'\n"},
      {"#if 0\n#  frob\n#endif\n", "Error   2323  (2,4)      Unknown compiler directive '#frob'\n"},
      {"#ifdef MaxInt\n#else\n#frob\n#endif\n", "Error   2323  (3,2)      Unknown compiler directive '#frob'\n"},
  });
}

// Blocks that are never opened or never closed; the end of the source inside
// a skipped branch names the directive that began the skip.
TEST_F(Preprocessor, UnbalancedBlocksAreFatal) {
  expect_stops({
      {"#endif\n", "Error   2323  (1,1)      Unmatched #if/#endif directives\n"},
      {"#define A 1\n  #else\n#define B 2\n#endif\n", "Error   2323  (2,3)      No #if directive\n"},
      {"#else\n#define B 2\n", "Error   2326  (3,1)      Unexpected end of file in '#if' started at (1,1)\n"},
      {"#ifdef MaxInt\n#define A 1\n", "Error   2323  (3,1)      Unmatched #if/#endif directives\n"},
      {"#define A 1\n\t#ifndef Main\n#define B 1",
       "Error   2326  (3,12)     Unexpected end of file in '#if' started at (2,2)\n"},
      {"#if 1\n#if 0\n#endif\n#else\n#if 1\n",
       "Error   2326  (6,1)      Unexpected end of file in '#if' started at (4,1)\n"},
  });
}

// Nothing is reset between files: a block may begin in an include file and
// end in the file that included it, whether it is compiled or skipped.
TEST_F(Preprocessor, BlocksMayCrossFileEnds) {
  std::string skipped = write("skipped.s", "#ifdef Nothing\n#define X 1\n");
  std::string taken = write("taken.s", "#if 1\n#define T 1\n");
  EXPECT_EQ(compile("#include \"" + skipped + "\"\n#define Y 2\n#endif\n"
                    "#include \"" + taken + "\"\n#endif\n#define Z 3\n"),
            "");
  EXPECT_FALSE(declared("X"));
  EXPECT_FALSE(declared("Y"));
  EXPECT_TRUE(declared("T"));
  EXPECT_TRUE(declared("Z"));
  EXPECT_EQ(sources().preprocessor.open_blocks, 0);
}

TEST_F(Preprocessor, DefinedIsAKeywordOnlyInsideIf) {
  EXPECT_EQ(compile("#if defined(MaxInt)\n#define A 1\n#endif\n"
                    "#if defined(Nothing)\n#define B 2\n#endif\n"
                    "#define defined 3\n"),
            "");
  EXPECT_TRUE(declared("A"));
  EXPECT_FALSE(declared("B"));
  EXPECT_EQ(value_of("defined"), 3);
  EXPECT_FALSE(source::keyword_code(sources().keywords, "defined").has_value());
}

// A word between underscores is always an underscore constant to the lexer.
// "#ifdef" reads it with immediate reporting still on and then finds the
// predefined symbol by its text; "#if" reads it as 0, reported only as the
// first token of the expression.
TEST_F(Preprocessor, UnderscoreWordsInConditions) {
  struct Case {
    const char* source;
    const char* printed;
    bool compiled;
  };
  const Case cases[] = {
      {"#ifdef _UI_MACRO_\n#define Inside 1\n#endif\n", "Error   2203  (1,8)      Unknown keyword '_UI_MACRO_'\n",
       true},
      {"#if _UI_MACRO_\n#define Inside 1\n#endif\n", "Error   2203  (1,5)      Unknown keyword '_UI_MACRO_'\n",
       false},
      {"#if 1 + _NOPE_\n#define Inside 1\n#endif\n", "", true},
      {"#ifndef _NOPE_\n#define Inside 1\n#endif\n", "Error   2203  (1,9)      Unknown keyword '_NOPE_'\n", true},
  };
  for (const Case& c : cases) {
    fresh_run();
    EXPECT_EQ(compile(c.source), c.printed) << c.source;
    EXPECT_EQ(declared("Inside"), c.compiled) << c.source;
    EXPECT_TRUE(source::immediate_reporting(sources().lexer)) << c.source;
  }
}

// Only an ordinary file exists for these conditions: a directory does not.
TEST_F(Preprocessor, ExistenceConditionsLookForOrdinaryFiles) {
  write("present.s", "");
  std::filesystem::create_directory(path("folder"));
  file_names().source = path("main.s");
  EXPECT_EQ(compile("#ifexist \"" + path("present.s") + "\"\n#define File 1\n#endif\n"
                    "#ifexist \"" + path("folder") + "\"\n#define Folder 1\n#endif\n"
                    "#ifnexist \"" + path("folder") + "\"\n#define NoFolder 1\n#endif\n"
                    "#ifexist [\"present.s\"]\n#define Beside 1\n#endif\n"
                    "#ifnexist [\"absent.s\"]\n#define NotBeside 1\n#endif\n"),
            "");
  EXPECT_TRUE(declared("File"));
  EXPECT_FALSE(declared("Folder"));
  EXPECT_TRUE(declared("NoFolder"));
  EXPECT_TRUE(declared("Beside"));
  EXPECT_TRUE(declared("NotBeside"));
}

TEST_F(Preprocessor, FileNamesMustBeThere) {
  expect_stops({
      {"#ifexist Name\n#endif\n", "Error   2322  (1,10)     filename expected\n"},
      {"#include 5\n", "Error   2322  (1,10)     filename expected\n"},
      {"#include [\"x.s\" ;\n", "Error   2336  (1,17)     ']' expected\n"},
      {"#define A 1\n#include\t\"missing.s\"\n", "Error   2305  (2,10)     Error opening file 'missing.s'\n"},
  });
}

// The include file is read at once, and the including file goes on right
// after the file name, on the same line.
TEST_F(Preprocessor, IncludedFileIsReadInPlace) {
  std::string included = write("inc.s", "#define Inner 1\n#message inner");
  codegen::initialise_code_buffer(omlc_test::code_buffer());
  open_main("#include \"" + included + "\" #message outer\n");
  source::compile_directive(sources(), run_files(), omlc_test::symbol_table());
  EXPECT_EQ(current(), (Lexeme{code::number_sign, "#", 1, 1}));
  EXPECT_EQ(source::current_token(tokens()).file, 1);
  source::compile_directive(sources(), run_files(), omlc_test::symbol_table());
  source::compile_directive(sources(), run_files(), omlc_test::symbol_table());
  EXPECT_TRUE(declared("Inner"));
  // "#include" and a blank take 9 columns, the quoted name its length + 2,
  // then one blank.
  int column = 9 + static_cast<int>(included.size()) + 2 + 1 + 1;
  EXPECT_EQ(current(), (Lexeme{code::number_sign, "#", 1, column}));
  EXPECT_EQ(source::current_token(tokens()).file, 0);
}

TEST_F(Preprocessor, WarningSwitchesRowsByName) {
  EXPECT_EQ(compile("#warning WarnDirective 0\n#warn quiet\n#warning warndirective 1\n#warn loud\n"
                    "#warning STRINGTRUNCATED 0\n"),
            "Warning 1109  (4,7)      Warn directive: loud\n");
  const auto& switches = diagnostics::diagnostics_state().warning_switches;
  EXPECT_TRUE(switches[15]);   // WarnDirective
  EXPECT_FALSE(switches[11]);  // StringTruncated
}

// An unknown name is reported and left current; no switch changes and no
// value is read.
TEST_F(Preprocessor, UnknownWarningNameIsLeftCurrent) {
  EXPECT_EQ(directive("#warning Bogus 0\n"), "Error   2229  (1,10)     Unknown warning parameter 'Bogus'\n");
  EXPECT_EQ(exit_code_, -1);
  EXPECT_EQ(current(), (Lexeme{code::identifier, "Bogus", 1, 10}));
  for (bool on : diagnostics::diagnostics_state().warning_switches) EXPECT_TRUE(on);
}

}  // namespace

// A diagnostic in a file included twice over carries, beside its own
// position, the #include that opened each file on the way, innermost first:
// each at the included name's first character (column 10 after "#include"
// and a blank).
TEST_F(Preprocessor, DiagnosticRecordsCarryTheIncludeChain) {
  write("inner.s", "\n#warn deep\n");
  write("middle.s", "#define M 1\n#include \"" + path("inner.s") + "\"\n");
  compile("\n\n#include \"" + path("middle.s") + "\"\n");
  const auto& records = diagnostics::diagnostics_state().records;
  ASSERT_EQ(records.size(), 1u);
  const diagnostics::Diagnostic& warn = records[0];
  EXPECT_EQ(warn.severity, diagnostics::Severity::warning);
  EXPECT_EQ(warn.number, 1109);
  EXPECT_EQ(warn.text, "Warn directive: deep");
  EXPECT_EQ(warn.file_name, path("inner.s"));
  EXPECT_EQ((std::tuple{warn.position.file, warn.position.line, warn.position.column}), (std::tuple{2, 2, 7}));
  ASSERT_EQ(warn.include_chain.size(), 2u);
  EXPECT_EQ((std::tuple{warn.include_chain[0].file, warn.include_chain[0].line, warn.include_chain[0].column}),
            (std::tuple{1, 2, 10}));
  EXPECT_EQ((std::tuple{warn.include_chain[1].file, warn.include_chain[1].line, warn.include_chain[1].column}),
            (std::tuple{0, 3, 10}));
}
