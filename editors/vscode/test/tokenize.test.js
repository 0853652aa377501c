'use strict';
// Tokenizes OML sources with the extension's grammar, through the TextMate
// engine and regular-expression library that VS Code itself uses, and checks
// the scopes that the language's lexical rules call for at chosen places.
// The language configuration's indentation rules are checked against the
// indentation of the examples.
//
// Run by ctest, or by `npm test` in editors/vscode. Without the npm packages
// (scripts/setup --editors installs them) it says so and exits with 77,
// which ctest counts as skipped.

const fs = require('node:fs');
const path = require('node:path');

const extensionDir = path.resolve(__dirname, '..');
const repositoryDir = path.resolve(extensionDir, '..', '..');

function requireOrSkip(name) {
  try {
    return require(name);
  } catch (error) {
    console.log(`skipped: the npm package ${name} is not installed in ${extensionDir}/node_modules ` +
      '(scripts/setup --editors installs it)');
    process.exit(77);
  }
}

const textmate = requireOrSkip('vscode-textmate');
const oniguruma = requireOrSkip('vscode-oniguruma');
const { test } = require('node:test');
const assert = require('node:assert/strict');

const grammarPath = path.join(extensionDir, 'syntaxes', 'oml.tmLanguage.json');
const fixture = (name) => path.join(__dirname, 'fixtures', name);
const example = (name) => path.join(repositoryDir, 'examples', name);
const e2eData = (name) => path.join(repositoryDir, 'tests', 'e2e', 'data', name);

async function loadGrammar() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) =>
      scopeName === 'source.oml'
        ? textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath)
        : null,
  });
  return registry.loadGrammar('source.oml');
}

const grammarReady = loadGrammar();

function sourceLines(file) {
  return fs.readFileSync(file, 'utf8').replace(/\r?\n$/, '').split(/\r?\n/);
}

// Each line's tokens, and the state after the last line.
async function tokenize(file) {
  const grammar = await grammarReady;
  const lines = sourceLines(file);
  let state = textmate.INITIAL;
  const tokenized = lines.map((text) => {
    const result = grammar.tokenizeLine(text, state);
    state = result.ruleStack;
    return { text, tokens: result.tokens };
  });
  return { lines: tokenized, endState: state };
}

function scopesAtColumn(line, column) {
  const token = line.tokens.find((t) => t.startIndex <= column && column < t.endIndex);
  return token ? token.scopes : [];
}

// A place is a piece of one line with the characters to check between « and
// », for example 'Zero = «0x»,'; a leading ^ ties it to the line's start, a
// final $ to its end. The piece must occur exactly once in the file, so that
// a change to the file cannot move the check elsewhere.
function locate(lines, anchoredPlace, file) {
  const fromStart = anchoredPlace.startsWith('^');
  const toEnd = anchoredPlace.endsWith('$');
  const place = anchoredPlace.slice(fromStart ? 1 : 0, toEnd ? -1 : undefined);
  const start = place.indexOf('«');
  const end = place.indexOf('»');
  assert.ok(start >= 0 && end > start, `place ${place} marks no characters with « »`);
  const piece = place.slice(0, start) + place.slice(start + 1, end) + place.slice(end + 1);
  const found = [];
  lines.forEach((line, index) => {
    for (let at = line.text.indexOf(piece); at >= 0; at = line.text.indexOf(piece, at + 1)) {
      if ((fromStart && at !== 0) || (toEnd && at + piece.length !== line.text.length)) continue;
      found.push({ line, lineNumber: index + 1, column: at + start });
    }
  });
  assert.equal(found.length, 1, `${path.basename(file)}: "${piece}" occurs ${found.length} times, not once`);
  return { ...found[0], length: end - start - 1 };
}

// Checks every character of the marked piece: the scope must be among the
// scopes of each one (or, with `absent`, among those of none).
async function checkPlaces(file, cases) {
  const { lines } = await tokenize(file);
  for (const { place, scope, absent } of cases) {
    const { line, lineNumber, column, length } = locate(lines, place, file);
    for (let c = column; c < column + length; ++c) {
      const scopes = scopesAtColumn(line, c);
      const where = `${path.basename(file)}:${lineNumber}:${c + 1} (${place})`;
      if (absent) assert.ok(!scopes.includes(absent), `${where} has ${absent}: ${scopes.join(' ')}`);
      else assert.ok(scopes.includes(scope), `${where} lacks ${scope}: ${scopes.join(' ')}`);
    }
  }
}

const comment = {
  block: 'comment.block.oml',
  line: 'comment.line.double-slash.oml',
  description: 'comment.line.description.oml',
};
const string = { double: 'string.quoted.double.oml', single: 'string.quoted.single.oml' };
const number = {
  hex: 'constant.numeric.hex.oml',
  binary: 'constant.numeric.binary.oml',
  decimal: 'constant.numeric.decimal.oml',
  invalid: 'invalid.illegal.numeric.oml',
};
const key = 'constant.other.key.oml';
const directive = 'keyword.control.directive.oml';
const control = 'keyword.control.oml';
const operator = 'keyword.operator.oml';
const wordOperator = 'keyword.operator.word.oml';
const intrinsic = 'support.function.intrinsic.oml';
const builtinConstant = 'constant.language.oml';

test('lexical forms: comments, descriptions, strings, numbers, keys, words and directives', () =>
  checkPlaces(fixture('lexical.s'), [
    // A description line is text up to the line end, whatever it holds.
    { place: '$ A description line: «if endif "no string" 12»', scope: comment.description },
    { place: '$ A description line: if endif «"no string"»', absent: string.double },
    // Block comments do not nest: the first */ ends the comment.
    { place: '/* A block comment «/* does not nest */»', scope: comment.block },
    { place: 'does not nest */ «integer»', scope: 'storage.type.primitive.oml' },
    { place: 'integer «after_comment»', absent: comment.block },
    { place: '// A line comment: «if endif "no string" 12»', scope: comment.line },
    { place: '// A line comment: if endif «"no string"»', absent: string.double },
    // 0x selects base 16; otherwise a final h base 16 and a final b base 2;
    // the number is valid only when its base reads every character.
    { place: 'Hex1 = «0x1F»', scope: number.hex },
    { place: 'Hex2 = «0FFh»', scope: number.hex },
    { place: 'Bin = «101b»', scope: number.binary },
    { place: 'Dec = «42»', scope: number.decimal },
    { place: 'Zero = «0x»,', scope: number.hex },
    { place: 'Nine = «09»', scope: number.decimal },
    { place: 'One = «1b»', scope: number.binary },
    { place: 'HexB = «0b1h»', scope: number.hex },
    { place: 'Bad1 = «12b»', scope: number.invalid },
    { place: 'Bad2 = «1_000»', scope: number.invalid },
    { place: 'Bad3 = «0x1h»', scope: number.invalid },
    { place: 'Bad4 = «0ABb»', scope: number.invalid },
    // A string ends at the next quote of its own kind; there is no doubling.
    { place: '"«It\'s»"', scope: string.double },
    { place: "'«say \"hi\"»'", scope: string.single },
    { place: "'It«'»'s'", scope: 'punctuation.definition.string.end.oml' },
    { place: "'It'«'»s'", scope: 'punctuation.definition.string.begin.oml' },
    { place: "'It''«s»'", scope: string.single },
    // A < that begins a line, blanks aside, opens a key name up to the next
    // > that is not its first character; a second key may follow.
    { place: '<«CtrlShift F1»>', scope: key },
    { place: '«<»CtrlShift F1>', scope: 'punctuation.definition.key.begin.oml' },
    { place: '<CtrlShift F1> «Main»()', scope: 'entity.name.function.call.oml' },
    { place: '  <«Ctrl K»><Ctrl W> Main()', scope: key },
    { place: '  <Ctrl K><«Ctrl W»> Main()', scope: key },
    { place: '<«>»> Main()', scope: key },
    // Within a line a < after an operand compares; where an operand may
    // stand it is a key.
    { place: 'if a«<»b', scope: operator },
    { place: 'if a«<b»', absent: key },
    { place: 'b«>»a', scope: operator },
    { place: 'if key«<x>»0', absent: key },
    { place: 'a<b «and» b>a', scope: wordOperator },
    { place: 'key = <«Alt x»>', scope: key },
    // Keywords are recognised without regard to case; to, downto and times
    // are words only in loop heads.
    { place: '  «ENDIF»', scope: control },
    { place: '«proc» Main()', scope: 'storage.type.oml' },
    { place: 'proc «Main»()', scope: 'entity.name.function.oml' },
    { place: 'for a = 1 «to» 3', scope: control },
    { place: '3 «by» 1', scope: control },
    { place: 'do 3 «times»', scope: control },
    { place: 'key, «to»', absent: control },
    { place: '  «to» = _LINE_', absent: control },
    { place: '^«end»$', scope: 'keyword.other.end.oml' },
    // A name that begins and ends with _ is a built-in constant.
    { place: 'to = «_LINE_»', scope: builtinConstant },
    { place: '_LINE_ + «MaxInt»', scope: builtinConstant },
    { place: 'a = 5 «%» 2', scope: 'invalid.illegal.character.oml' },
    // A string never runs past its line.
    { place: 'Message("«not closed»', scope: string.double },
    { place: '  a = «7»', scope: number.decimal },
    // Directives, with their names in any case; defined is a word of #if only.
    { place: '«#if» defined', scope: directive },
    { place: '#if «defined»(WIN32)', scope: intrinsic },
    { place: 'defined(«WIN32»)', scope: builtinConstant },
    { place: 'and «not» defined', scope: wordOperator },
    { place: '«#Message» "done"', scope: directive },
    { place: '#Message "«done»"', scope: string.double },
    { place: '«#endif»', scope: directive },
    { place: '«#define» Limit', scope: directive },
    { place: '#define «Limit» 10', scope: 'entity.name.constant.oml' },
    { place: '#define Limit «10»', scope: number.decimal },
  ]));

test('examples/hello.s', () =>
  checkPlaces(example('hello.s'), [
    { place: '«$» Greets the user', scope: 'punctuation.definition.comment.oml' },
    { place: '$ «Greets the user»', scope: comment.description },
    { place: '«string» Greeting[]', scope: 'storage.type.primitive.oml' },
    { place: '"«Hello from OML»"', scope: string.double },
    { place: '«integer» proc CountWords', scope: 'storage.type.primitive.oml' },
    { place: 'integer proc «CountWords»(string text)', scope: 'entity.name.function.oml' },
    { place: 'for i = 1 «to» length', scope: control },
    { place: 'to «length»(text)', scope: intrinsic },
    { place: '«if» text[i]', scope: control },
    { place: 'text[i] == "« »"', scope: string.double },
    { place: '«elseif» not in_word', scope: control },
    { place: 'elseif «not» in_word', scope: wordOperator },
    { place: 'integer in_word = «False»', scope: builtinConstant },
    { place: 'count = count + «1»', scope: number.decimal },
    { place: '«return» (count)', scope: control },
    { place: '«// Keys: F2 greets»', scope: comment.line },
    { place: '<«F2»>', scope: key },
    { place: '<«Ctrl K»><Ctrl W> ShowWordCount()', scope: key },
    { place: '<Ctrl K><«Ctrl W»> ShowWordCount()', scope: key },
    { place: '«keydef» QuickKeys', scope: 'storage.type.oml' },
    { place: 'keydef «QuickKeys»', scope: 'entity.name.type.oml' },
    { place: '<«Alt w»>', scope: key },
    { place: 'menu «Words»()', scope: 'entity.name.function.oml' },
    { place: '"«&Greet»"', scope: string.double },
  ]));

test('examples/editor.ui', () =>
  checkPlaces(example('editor.ui'), [
    { place: "$ The editor«'»s settings", scope: comment.description },
    { place: "$ The editor«'s settings»", absent: string.single },
    { place: '«constant» TabStop', scope: 'storage.modifier.oml' },
    { place: 'TabStop = «4»', scope: number.decimal },
    { place: '^«config»$', scope: 'storage.type.oml' },
    { place: 'ExpandTabs = «True»', scope: builtinConstant },
    { place: 'MouseBlockType = «_LINE_»', scope: builtinConstant },
    { place: '"«Lucida Console»"', scope: string.double },
    { place: '«endconfig»', scope: 'keyword.other.end.oml' },
    { place: '«public» proc ShowMode', scope: 'storage.modifier.oml' },
    { place: '«else»', scope: control },
    { place: 'Set(TabWidth, «2» * TabStop)', scope: number.decimal },
    { place: 'Set(TabWidth, 2 «*» TabStop)', scope: operator },
    { place: '«helpdef» KeyAssignments', scope: 'storage.type.oml' },
    { place: '<«Ctrl T»>', scope: key },
    { place: '«menubar» MainMenu', scope: 'storage.type.oml' },
  ]));

test('key lines of tests/e2e/data/keys/keydef.s', () =>
  checkPlaces(e2eData('keys/keydef.s'), [
    { place: 'MyKey = «0x1071»', scope: number.hex },
    { place: '<«Escape»>', scope: key },
    { place: '<«MyKey»>', scope: key },
    { place: '<«0x1070»>', scope: key },
    { place: '<«0x1070»>', absent: number.hex },
    { place: '<F3><«HelpLine»>', scope: key },
    { place: '"«Press a key»"', scope: string.double },
    { place: '«end» PromptKeys', scope: 'keyword.other.end.oml' },
  ]));

test('directives of tests/e2e/data/directives_levels.s', () =>
  checkPlaces(e2eData('directives_levels.s'), [
    { place: '«#ifdef» LEVEL', scope: directive },
    { place: '«#if» LEVEL', scope: directive },
    { place: '#if LEVEL «==» 16', scope: operator },
    { place: '#if LEVEL == «16»', scope: number.decimal },
    { place: '«#else»', scope: directive },
    { place: '«#message» sixteen', scope: directive },
    { place: '#message "«not sixteen»"', scope: string.double },
    { place: '«#ifndef» LEVEL', scope: directive },
  ]));

test('a dll block of tests/e2e/data/external/dll.s', () =>
  checkPlaces(e2eData('external/dll.s'), [
    { place: "«dll» '<user32.dll>'", scope: 'storage.type.oml' },
    { place: "dll '«<user32.dll>»'", scope: string.single },
    { place: "dll '«<user32.dll>»'", absent: key },
    { place: 'proc «MessageBeep»', scope: 'entity.name.function.oml' },
    { place: ": '«Beep»'", scope: string.single },
    { place: 'proc «pascal» GetName', scope: 'storage.modifier.oml' },
    { place: 'proc pascal «GetName»', scope: 'entity.name.function.oml' },
    { place: '«var» string name', scope: 'storage.modifier.oml' },
  ]));

// The keyword table of the compiler is the authority on what a keyword is:
// each one, in either case, must get a keyword's scope.
test('every keyword of the lexer is highlighted as one', async () => {
  const grammar = await grammarReady;
  const table = fs.readFileSync(path.join(repositoryDir, 'source', 'keyword_table.cpp'), 'utf8');
  const keywords = [...table.matchAll(/\{"([a-z]+)", tc::keyword_\1\}/g)].map((m) => m[1]);
  assert.equal(keywords.length, 66, 'the keyword table of source/keyword_table.cpp was not read');
  const keywordScope = /^(keyword|storage|support\.function)\./;
  for (const word of keywords) {
    for (const spelling of [word, word.toUpperCase()]) {
      const { tokens } = grammar.tokenizeLine(`  ${spelling}`, textmate.INITIAL);
      const token = tokens.find((t) => t.startIndex === 2);
      assert.ok(token && token.endIndex === 2 + word.length && token.scopes.some((s) => keywordScope.test(s)),
        `${spelling}: ${token ? token.scopes.join(' ') : 'no token'}`);
    }
  }
});

// Sources that compile have no invalid token, and no construct stays open at
// their end: every block comment, string and loop head was closed.
test('the examples tokenize without invalid tokens and end in the initial state', async () => {
  const sources = fs.readdirSync(path.join(repositoryDir, 'examples'))
    .filter((name) => /\.(s|si|ui)$/.test(name))
    .map(example)
    .concat(['statements/locals_and_for.s', 'menus/menu.s', 'keys/cmdmap.si', 'help/info.s'].map(e2eData));
  assert.ok(sources.length >= 6);
  for (const file of sources) {
    const { lines, endState } = await tokenize(file);
    lines.forEach((line, index) => {
      for (const token of line.tokens)
        assert.ok(!token.scopes.some((s) => s.startsWith('invalid.')),
          `${path.basename(file)}:${index + 1}:${token.startIndex + 1}: ${token.scopes.join(' ')}`);
    });
    assert.equal(endState.depth, textmate.INITIAL.depth, `${path.basename(file)} ends inside a construct`);
  }
});

// The editor indents a new line one step deeper after a line that matches
// the increase pattern, and a line that matches the decrease pattern one
// step less. Applied to sources indented by hand, the rules must give their
// indentation line by line (blank lines are passed over, as the editor does).
test('the indentation rules give the indentation of the examples', () => {
  const configuration = JSON.parse(fs.readFileSync(path.join(extensionDir, 'language-configuration.json'), 'utf8'));
  const rule = (name) => {
    const { pattern, flags } = configuration.indentationRules[name];
    return new RegExp(pattern, flags);
  };
  const increase = rule('increaseIndentPattern');
  const decrease = rule('decreaseIndentPattern');
  const step = 2;
  const sources = [example('hello.s'), example('editor.ui')].concat(
    ['keys/cmdmap.si', 'menus/menu.s', 'help/info.s', 'external/dll.s', 'statements/locals_and_for.s',
      'statements/globals_and_loop.s'].map(e2eData));
  for (const file of sources) {
    let previous = null;
    sourceLines(file).forEach((text, index) => {
      if (text.trim() === '') return;
      const indent = text.length - text.trimStart().length;
      if (previous) {
        let expected = previous.indent + (increase.test(previous.text) ? step : 0);
        if (decrease.test(text)) expected = Math.max(0, expected - step);
        assert.equal(indent, expected, `${path.basename(file)}:${index + 1}: ${text}`);
      }
      previous = { text, indent };
    });
  }
});

// Lines that open no block, or open and close one on the same line, leave
// the indentation alone.
test('the indentation rules pass over one-line blocks, heads without bodies and fields', () => {
  const configuration = JSON.parse(fs.readFileSync(path.join(extensionDir, 'language-configuration.json'), 'utf8'));
  const { pattern, flags } = configuration.indentationRules.increaseIndentPattern;
  const increase = new RegExp(pattern, flags);
  const opening = ['proc Main()', 'PUBLIC INTEGER PROC Count()', 'string proc Name(integer i)', 'menu File()',
    'menubar MainMenu()', 'helpdef Info', 'datadef Names', 'cmdmap Map', 'config', "dll 'user32.dll'",
    '  if a == 1', '  elseif b', '  else', '  while n > 0', '  loop', '  repeat', '  for i = 1 to 3',
    '  do 3 times', '  case k', '  when 1, 2', '  otherwise'];
  const notOpening = ['forward proc Main()', 'forward keydef Keys', 'keydef Keys', '  integer proc Beep() : \'Beep\'',
    'proc Empty() end', '  if a Stop() endif', '  while a a = a - 1 endwhile', '  repeat a = a + 1 until a > 3',
    '  keydef = Keys', '  endif', '  iif(a, 1, 2)', '  Config()', '<F1> Main()', '// if a'];
  for (const line of opening) assert.ok(increase.test(line), `does not open a block: ${line}`);
  for (const line of notOpening) assert.ok(!increase.test(line), `opens a block: ${line}`);
});
