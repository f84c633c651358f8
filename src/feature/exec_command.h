#pragma once
// The command form of `Exec`: one call of a host entry written as text, parsed strictly and never
// evaluated. The form is
//
//   Name ( [literal { , literal }] )
//
// with blanks allowed between the pieces and around the whole. Name is a letter or '_' followed by
// letters, digits or '_'. A literal is one of:
//   - a number: an optional sign, decimal digits with an optional fraction and exponent (a whole
//     number that fits 64 bits is an integer, anything else a finite real);
//   - a text in double or single quotes. Inside the quotes a backslash starts an escape: \\ \" \'
//     \n \t \r \0; any other escape, a line break or a missing closing quote makes the command
//     malformed;
//   - the words true and false;
//   - as an argument, a list of such literals or of lists in square brackets, [element { , element }]
//     or [], which arrives as a table of them from 1 (a position, a colour, a list of font paths, a
//     list of colours); lists nest at most kMaxListDepth deep.
// Anything else (nil, identifiers, calls, tables in braces, lists nested deeper, operators, trailing
// text) is malformed, and so is a command longer than kMaxCommandLength bytes. A malformed command
// parses to nothing. The camera entry takes this grammar as it stands; the pages turn on
// CommandGrammar::nilArguments, under which the word nil stands for an absent argument (not for an
// element of a list).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "value/value.h"

namespace glimmora::feature {

inline constexpr std::size_t kMaxCommandLength = 64 * 1024;
inline constexpr int kMaxListDepth = 8;

struct ParsedCommand {
  std::string name;
  value::Values args;
};

struct CommandGrammar {
  bool nilArguments = false;  // the word nil as an argument: an absent value
};

std::optional<ParsedCommand> ParseCommand(std::string_view text, CommandGrammar grammar = {});

}  // namespace glimmora::feature
