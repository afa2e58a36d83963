// The parser: tokens into the syntax tree. On a syntax error it reports, skips to the end of
// the statement or block it was in and goes on, so that one run reports independent errors.
//
//   file        := { ["export"] "component" Name "{" { member } "}" }
//   member      := ["private"] "property" name ":" type ["=" expression] ";"
//                | "const" name ":" type "=" expression ";"
//                | "callback" name "(" [type {"," type}] ")" ["->" type] ";"
//                | element
//   element     := ["if" expression ":"] Type [id] "{" { binding | handler | element } "}"
//   binding     := name ":" expression ";"
//   handler     := name ["(" name {"," name} ")"] "=>" block
//   block       := "{" { statement } "}"
//   statement   := target ("=" | "+=" | "-=" | "*=" | "/=") expression ";"
//                | expression ";" | "return" [expression] ";"
//                | "if" expression block ["else" (block | statement)]
//   expression  := or ["?" expression ":" expression]
//   or          := and {"||" and}      and := equality {"&&" equality}
//   equality    := relation {("==" | "!=") relation}
//   relation    := sum {("<" | "<=" | ">" | ">=") sum}
//   sum         := product {("+" | "-") product}
//   product     := unary {("*" | "/") unary}
//   unary       := ("!" | "-") unary | postfix
//   postfix     := primary {"." name | "(" [expression {"," expression}] ")"}
//   primary     := number [unit] | string | colour | name | "(" expression ")"
#pragma once

#include "diagnostics.h"
#include "source_file.h"
#include "syntax_tree.h"

namespace korva::ui {

FileSyntax parse(const SourceFile& file, Diagnostics& diagnostics);

} // namespace korva::ui
