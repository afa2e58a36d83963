/*
 * Turns the tokens of one .kui file into a syntax tree by recursive descent, choosing each path by
 * looking a few tokens ahead and not by backing up. parse() builds a Parser, which tokenizes the
 * file at once, and run() reads declarations until the End token. The methods share the position
 * at_ and move it past what they read; expressions descend from expression() through binary() and
 * unary() to postfix() and primary(). A syntax error goes through fail(), which mutes later ones
 * until synchronize() or the end of a block clears recovering_. Names and types are not looked up
 * here.
 */
#include "parser.h"

#include "lexer.h"

#include <utility>

namespace korva::ui {
namespace {

// The methods differ in who recovers after an error. name(), type_name(), statement() and the
// expression methods report it and return nothing, and their caller must call synchronize(). The
// methods for declarations, members and blocks synchronize themselves; doing it again after them
// would skip a healthy member.
class Parser {
public:
    // The lexer runs here, so its errors enter diagnostics before those of the parser. Both
    // arguments are kept by reference and must outlive the Parser.
    Parser(const SourceFile& file, Diagnostics& diagnostics)
        : file_(file)
        , diagnostics_(diagnostics)
        , tokens_(tokenize(file, diagnostics)) {}

    FileSyntax run() {
        // The tree takes the address of the file, as the locations in it do, so the SourceFile
        // must outlive the tree and not just the parser.
        FileSyntax syntax{&file_, {}, {}, {}};
        // Each round must consume a token or the loop would not end. The enum and struct methods
        // step over their keyword first, and component_declaration() gets past even a lone `}`.
        while (!peek().kind_is(TokenKind::End)) {
            if (current().is_name("enum")) {
                if (std::optional<EnumSyntax> declared = enum_declaration()) {
                    syntax.enums.push_back(std::move(*declared));
                }
                continue;
            }
            if (current().is_name("struct")) {
                if (std::optional<StructSyntax> declared = struct_declaration()) {
                    syntax.structs.push_back(std::move(*declared));
                }
                continue;
            }
            // Whatever is neither an enum nor a struct is tried as a component, so stray text
            // between declarations is reported as a missing `component`.
            if (std::optional<ComponentSyntax> component = component_declaration()) {
                syntax.components.push_back(std::move(*component));
            }
        }
        return syntax;
    }

private:
    struct Peeked {
        const Token& token;
        bool kind_is(TokenKind kind) const { return token.kind == kind; }
    };

    // Looks ahead without moving. An index past the end is held at the last token, which is End:
    // with 10 tokens and at_ at 8, peek(3) reads index 9 and not 11. Lookaheads of several tokens
    // therefore need no test for the end of the file.
    Peeked peek(std::size_t ahead = 0) const {
        const std::size_t index = std::min(at_ + ahead, tokens_.size() - 1);
        return {tokens_[index]};
    }
    const Token& current() const { return tokens_[at_]; }
    // Returns the token it steps over, so `advance().text` reads the current token and moves on.
    // On the last token it stays where it is, which keeps at_ a valid index; a loop that waits for
    // some closing token must therefore test for End as well.
    const Token& advance() {
        const Token& token = tokens_[at_];
        if (at_ + 1 < tokens_.size()) {
            ++at_;
        }
        return token;
    }
    // The place of the token not yet read. A declaration that wants the location of its name must
    // take it before name() moves on.
    Location here() const { return {&file_, current().offset}; }

    // Moves only on a match, so it is test and step in one; the `do ... while (accept(","))` loops
    // rely on this to read a list up to the last item.
    bool accept(const char* punctuation) {
        if (current().is(punctuation)) {
            advance();
            return true;
        }
        return false;
    }

    // A string is named by its kind and not by its content. A number gets its unit back, so text
    // `12` with unit `px` reads `12px`, and a colour gets its `#`.
    static std::string describe(const Token& token) {
        switch (token.kind) {
        case TokenKind::End:
            return "the end of the file";
        case TokenKind::String:
            return "a string";
        case TokenKind::Number:
            return "`" + token.text + token.unit + "`";
        case TokenKind::Colour:
            return "`#" + token.text + "`";
        default:
            return "`" + token.text + "`";
        }
    }

    // Reports "expected X, found Y" once per error: further errors wait until the parser has
    // found its way back.
    bool expect(const char* punctuation) {
        // On a mismatch nothing is consumed: the unexpected token may be the `}` or `;` at which
        // synchronize() has to stop.
        if (accept(punctuation)) {
            return true;
        }
        fail(std::string("expected `") + punctuation + "`, found " + describe(current()));
        return false;
    }
    // While recovering, the message is dropped but the caller still sees the failure. In `property
    // a: int = * 2;` expression() reports the `*`; the expect(";") that follows fails at the same
    // token and adds no second message.
    void fail(std::string message) {
        if (!recovering_) {
            diagnostics_.error(here(), std::move(message));
        }
        recovering_ = true;
    }

    // Accepts any Name token, with no list of reserved words to refuse. `what` completes the
    // message "expected ..." and so carries its own article.
    std::optional<std::string> name(const char* what) {
        if (current().kind == TokenKind::Name) {
            return advance().text;
        }
        fail(std::string("expected ") + what + ", found " + describe(current()));
        return std::nullopt;
    }

    // Skips to just after the next `;` or to the `}` that closes the block being read, at the
    // same nesting depth.
    void synchronize() {
        // Counted from the token at the call; brackets read before it are unknown here. After the
        // error at `)` in `layout vertical(a, ) { spacing: 4; }` that `)` counts as stray, the
        // braces take depth to 1 and back to 0, the `;` between them is passed over, and reading
        // resumes after the `}`.
        int depth = 0;
        while (current().kind != TokenKind::End) {
            if (current().is("{") || current().is("(") || current().is("[")) {
                ++depth;
            } else if (current().is("}") || current().is(")") || current().is("]")) {
                // Left unread, because the loop of the enclosing block ends on this brace and
                // reads it with expect("}"). Consuming it here would let that block run on into
                // what follows it.
                if (depth == 0 && current().is("}")) {
                    break;
                }
                if (depth == 0) {
                    // A stray closing bracket: skipped with the rest of the statement.
                    advance();
                    continue;
                }
                --depth;
                // A skipped `{ ... }` ends the faulty construct, since elements and handlers have
                // no `;` after them; going on would swallow the next member too. A closed `( )` or
                // `[ ]` does not end it.
                if (depth == 0 && current().is("}")) {
                    advance();
                    break;
                }
            } else if (current().is(";") && depth == 0) {
                advance();
                break;
            }
            advance();
        }
        // From here errors are reported again, also when the skipping stopped at the end of the
        // file.
        recovering_ = false;
    }

    // `animate in target { settings }`, `animate out target { settings }`.
    TransitionSyntax transition() {
        TransitionSyntax result;
        result.location = here();
        // states() has already seen `animate` followed by `in` or `out`, so both words are stepped
        // over unchecked and anything but `in` means `out`.
        advance();
        result.entering = advance().text == "in";
        result.target = postfix();
        // The partial transition is returned and states() keeps it, so after an error target can
        // be null and settings empty.
        if (!result.target || !expect("{")) {
            synchronize();
            return result;
        }
        result.settings = settings_block("a setting");
        recovering_ = false;
        return result;
    }

    // The states, the first whose condition holds being the current one.
    void states(ComponentSyntax& component) {
        // The opening brace has been read by component_member(). States are appended in the order
        // of the file, and a further `states` block adds behind them, so the position in the list
        // is the precedence.
        while (!current().is("}") && current().kind != TokenKind::End) {
            StateSyntax state;
            state.location = here();
            std::optional<std::string> state_name = name("a state name");
            // name() has reported a missing name itself; only a missing `when` needs a message
            // here.
            if (!state_name || !current().is_name("when")) {
                if (state_name) {
                    fail("expected `when`, found " + describe(current()));
                }
                synchronize();
                continue;
            }
            advance();
            state.name = std::move(*state_name);
            // The condition ends before the `{` by itself: a brace starts a record only where an
            // operand is expected and does not continue an expression.
            state.condition = expression();
            if (!state.condition || !expect("{")) {
                synchronize();
                continue;
            }
            while (!current().is("}") && current().kind != TokenKind::End) {
                // `animate` alone does not decide, because a setting may begin with an element of
                // that name, as in `animate.x: 1;`.
                if (current().is_name("animate") &&
                    (peek(1).token.is_name("in") || peek(1).token.is_name("out"))) {
                    state.transitions.push_back(transition());
                    continue;
                }
                // postfix() and not expression(), since a target is a path such as `title.visible`
                // and takes no operators. A faulty setting is left out while the state itself is
                // kept.
                ExpressionPtr target = postfix();
                if (!target || !expect(":")) {
                    synchronize();
                    continue;
                }
                ExpressionPtr value = expression();
                if (!value || !expect(";")) {
                    synchronize();
                    continue;
                }
                state.settings.emplace_back(std::move(target), std::move(value));
            }
            expect("}");
            recovering_ = false;
            component.states.push_back(std::move(state));
        }
        expect("}");
        recovering_ = false;
    }

    std::optional<StructSyntax> struct_declaration() {
        advance();
        StructSyntax declared;
        // The location is that of the name and not of the keyword, as for enums and components.
        declared.location = here();
        std::optional<std::string> struct_name = name("a struct name");
        if (!struct_name || !expect("{")) {
            synchronize();
            return std::nullopt;
        }
        declared.name = std::move(*struct_name);
        while (!current().is("}") && current().kind != TokenKind::End) {
            const Location location = here();
            std::optional<std::string> field = name("a field name");
            if (!field || !expect(":")) {
                synchronize();
                continue;
            }
            std::optional<TypeName> type = type_name();
            if (!type || !expect(";")) {
                synchronize();
                continue;
            }
            // Both lists grow together and only once the whole field has been read, so
            // field_locations[i] belongs to fields[i]. Repeated names are not looked for here.
            declared.fields.emplace_back(std::move(*field), std::move(*type));
            declared.field_locations.push_back(location);
        }
        expect("}");
        recovering_ = false;
        return declared;
    }

    // `enum Name { a, b, c }`, a comma after the last value allowed.
    std::optional<EnumSyntax> enum_declaration() {
        advance();
        EnumSyntax declared;
        declared.location = here();
        std::optional<std::string> enum_name = name("an enumeration name");
        if (!enum_name || !expect("{")) {
            synchronize();
            return std::nullopt;
        }
        declared.name = std::move(*enum_name);
        // The test before each value is what allows the last comma: after `b,` in `{ a, b, }` the
        // loop sees `}` and ends. It also lets `{}` through with no values.
        while (!current().is("}") && current().kind != TokenKind::End) {
            const Location location = here();
            std::optional<std::string> value = name("a value name");
            if (!value) {
                // The list is not resumed after a bad value, because synchronize() does not stop
                // at commas. In `enum E { a, 1 }` it skips the `1` and stops at `}`, which is read
                // below, and the enum keeps `a`.
                synchronize();
                break;
            }
            declared.values.push_back(std::move(*value));
            declared.value_locations.push_back(location);
            if (!accept(",")) {
                break;
            }
        }
        expect("}");
        recovering_ = false;
        return declared;
    }

    std::optional<ComponentSyntax> component_declaration() {
        ComponentSyntax component;
        // The two prefixes exclude each other: in `export instance component` the word after
        // `export` is not `component`, and the error branch below reports it.
        if (current().is_name("export")) {
            component.exported = true;
            advance();
        } else if (current().is_name("instance") && peek(1).token.is_name("component")) {
            component.is_instance = true;
            advance();
        }
        // A global takes no prefix, so `export global` also ends in the error branch.
        if (current().is_name("global") && !component.exported && !component.is_instance) {
            component.is_global = true;
        } else if (!current().is_name("component")) {
            fail("expected `component`, found " + describe(current()));
            synchronize();
            // synchronize() leaves a `}` for the enclosing block, but at the top level there is
            // none. Without this step run() would meet the same brace again and again.
            if (current().is("}")) {
                advance();
            }
            return std::nullopt;
        }
        advance();
        component.location = here();
        std::optional<std::string> component_name = name("a component name");
        // The variant form, open to components but not to globals. The component is returned even
        // when its base cannot be read, so its name is still among the components of the file.
        if (component_name && !component.is_global && current().is_name("is")) {
            component.name = std::move(*component_name);
            variant_declaration(component);
            recovering_ = false;
            return component;
        }
        if (!component_name || !expect("{")) {
            synchronize();
            return std::nullopt;
        }
        component.name = std::move(*component_name);
        while (!current().is("}") && current().kind != TokenKind::End) {
            component_member(component);
        }
        expect("}");
        recovering_ = false;
        return component;
    }

    // `component ScanPage is CopiesPage { title: "Scan"; }`: the base with its properties
    // fixed, after the name has been read.
    void variant_declaration(ComponentSyntax& component) {
        advance();
        component.base_location = here();
        std::optional<std::string> base = name("the name of the component it varies");
        if (!base || !expect("{")) {
            synchronize();
            return;
        }
        component.base = std::move(*base);
        // The braces of a variant hold only `name: value;` pairs; an element or a handler in them
        // fails at the missing `:`.
        component.fixed = settings_block("a property of the base");
    }

    // Reads one member, chosen by its first tokens, and the order of the tests counts: `timer tick
    // {` and `states {` also have a form that starts_element() accepts, so they come before it.
    // `timer`, `states` and `constraints` are special only with the right token behind them;
    // `timer {` is an element of type `timer`.
    void component_member(ComponentSyntax& component) {
        const std::size_t start = at_;
        // The rules for a global come first, so that `private`, `const` and elements are refused
        // there. In an ordinary component a `pure function` matches no branch and is reported by
        // the last one.
        if (component.is_global && current().is_name("pure")) {
            pure_function(component);
        } else if (component.is_global && !current().is_name("property") &&
                   !current().is_name("callback")) {
            fail("a global holds properties, callbacks and pure functions, not " +
                 describe(current()));
            synchronize();
        } else if (current().is_name("property") || current().is_name("private") ||
                   current().is_name("const")) {
            property_declaration(component);
        } else if (current().is_name("callback")) {
            callback_declaration(component);
        } else if (current().is_name("timer") && peek(1).token.kind == TokenKind::Name) {
            advance();
            // A timer is kept as an element of a fixed type, so that element_body() can read its
            // members. It goes into its own list and does not count as the root element.
            auto timer = std::make_unique<ElementSyntax>();
            timer->type = "Timer";
            timer->location = here();
            timer->id_location = here();
            timer->id = advance().text;
            if (!expect("{")) {
                synchronize();
                return;
            }
            element_body(*timer);
            component.timers.push_back(std::move(timer));
        } else if (current().is_name("states") && peek(1).token.is("{")) {
            advance();
            advance();
            states(component);
        } else if (current().is_name("constraints") && peek(1).token.is_name("from")) {
            advance();
            advance();
            component.constraints_location = here();
            std::optional<std::string> id = name("an element name");
            if (!id || !expect(";")) {
                synchronize();
                return;
            }
            component.constraints_from = std::move(*id);
        } else if (current().is_name("changed")) {
            ChangeHandlerSyntax handler;
            handler.location = here();
            advance();
            handler.watched = postfix();
            if (!handler.watched || !expect("=>")) {
                synchronize();
                return;
            }
            handler.body = block();
            component.change_handlers.push_back(std::move(handler));
        } else if (starts_element()) {
            std::unique_ptr<ElementSyntax> element = element_declaration();
            // The second root is read in full and then dropped, which leaves the parser behind it.
            // The error goes straight to diagnostics_, because there is nothing to recover from
            // and fail() would mute the errors that follow.
            if (element && component.root) {
                diagnostics_.error(element->location, "a component has one root element; `" +
                                                          component.name + "` has one already");
            } else if (element) {
                component.root = std::move(element);
            }
        } else {
            fail("expected a property, a callback or the root element, found " +
                 describe(current()));
            synchronize();
        }
        // Keeps the loop in component_declaration() finite: a branch that consumed nothing would
        // be called again on the same token.
        if (at_ == start) {
            advance();
        }
    }

    // Must agree with what element_declaration() reads. Words `if` and `for` count whatever
    // follows them, so neither can name a binding. A popup needs its id: `popup Menu {` matches
    // the general form instead and becomes an element of type `popup` with the id `Menu`.
    bool starts_element() const {
        if (current().is_name("if") || current().is_name("for")) {
            return true;
        }
        if (current().is_name("popup") && peek(1).token.kind == TokenKind::Name &&
            peek(2).token.kind == TokenKind::Name && peek(3).token.is("{")) {
            return true;
        }
        return current().kind == TokenKind::Name &&
               (peek(1).token.is("{") ||
                (peek(1).token.kind == TokenKind::Name && peek(2).token.is("{")));
    }

    std::optional<TypeName> type_name() {
        // `[Row]` gives the name `Row` with model set and the location of the bracket; `Row` alone
        // gives model false.
        const Location location = here();
        const bool model = accept("[");
        std::optional<std::string> type = name("a type");
        if (!type || (model && !expect("]"))) {
            return std::nullopt;
        }
        return TypeName{std::move(*type), location, model};
    }

    void property_declaration(ComponentSyntax& component) {
        PropertyDeclaration declaration;
        // Three forms meet here: `const n: T = v;`, `property n: T;` with an optional `= v` or
        // `<=> other`, and the same after `private`. `const` stands in place of `property` and
        // does not combine with `private`.
        if (current().is_name("const")) {
            declaration.is_constant = true;
            advance();
        } else {
            if (current().is_name("private")) {
                declaration.is_private = true;
                advance();
            }
            if (!current().is_name("property")) {
                fail("expected `property` after `private`, found " + describe(current()));
                synchronize();
                return;
            }
            advance();
        }
        declaration.location = here();
        std::optional<std::string> property_name = name("a property name");
        if (!property_name || !expect(":")) {
            synchronize();
            return;
        }
        declaration.name = std::move(*property_name);
        std::optional<TypeName> type = type_name();
        if (!type) {
            synchronize();
            return;
        }
        declaration.type = std::move(*type);
        if (accept("=")) {
            declaration.value = expression();
        } else if (!declaration.is_constant && accept("<=>")) {
            // Unlike a property with a faulty value, one with a faulty alias is not declared.
            declaration.alias = expression();
            if (!declaration.alias) {
                synchronize();
                return;
            }
        } else if (declaration.is_constant) {
            // `const a: int <=> b;` gets this message as well, because the alias branch above
            // leaves constants out.
            fail("a constant needs its value: `const " + declaration.name + ": " +
                 declaration.type.name + " = ...;`");
        }
        if (!declaration.value && declaration.is_constant) {
            synchronize();
            return;
        }
        // A property whose value does not parse is still declared, so that its uses do not
        // report it unknown.
        if (!expect(";")) {
            synchronize();
        }
        component.properties.push_back(std::move(declaration));
    }

    // `pure function name(a: type, ...) -> type { ... }`.
    void pure_function(ComponentSyntax& component) {
        advance();
        if (!current().is_name("function")) {
            fail("expected `function` after `pure`, found " + describe(current()));
            synchronize();
            return;
        }
        advance();
        // Pure functions share the list of the callbacks and are told apart by `pure`. Unlike a
        // callback, one has named parameters, a required result and a body.
        CallbackDeclaration declaration;
        declaration.pure = true;
        declaration.location = here();
        std::optional<std::string> function_name = name("a function name");
        if (!function_name || !expect("(")) {
            synchronize();
            return;
        }
        declaration.name = std::move(*function_name);
        // An empty list is handled before the loop, which reads at least one parameter. After a
        // comma another must follow, so `(a: int, )` fails at the `)`.
        if (!current().is(")")) {
            do {
                std::optional<std::string> parameter = name("a parameter name");
                if (!parameter || !expect(":")) {
                    synchronize();
                    return;
                }
                std::optional<TypeName> type = type_name();
                if (!type) {
                    synchronize();
                    return;
                }
                // Added in pairs, so parameter_names[i] has the type arguments[i].
                declaration.parameter_names.push_back(std::move(*parameter));
                declaration.arguments.push_back(std::move(*type));
            } while (accept(","));
        }
        if (!expect(")") || !expect("->")) {
            synchronize();
            return;
        }
        declaration.result = type_name();
        if (!declaration.result) {
            synchronize();
            return;
        }
        declaration.body = block();
        component.callbacks.push_back(std::move(declaration));
    }

    void callback_declaration(ComponentSyntax& component) {
        advance();
        CallbackDeclaration declaration;
        declaration.location = here();
        std::optional<std::string> callback_name = name("a callback name");
        if (!callback_name || !expect("(")) {
            synchronize();
            return;
        }
        declaration.name = std::move(*callback_name);
        // A callback lists types only, as in `callback moved(int, int) -> bool;`, and its
        // parameter_names stay empty.
        if (!current().is(")")) {
            do {
                std::optional<TypeName> argument = type_name();
                if (!argument) {
                    synchronize();
                    return;
                }
                declaration.arguments.push_back(std::move(*argument));
            } while (accept(","));
        }
        if (!expect(")")) {
            synchronize();
            return;
        }
        if (accept("->")) {
            declaration.result = type_name();
        }
        if (!expect(";")) {
            synchronize();
            return;
        }
        component.callbacks.push_back(std::move(declaration));
    }

    // Reads at most one prefix, `popup`, `for` or `if`, and then the type, the optional id and the
    // body. `for row[i] in rows: Label title {` gives the row name `row`, the index name `i`, the
    // model `rows`, the type `Label` and the id `title`. A null result means that the error has
    // been reported and skipped.
    std::unique_ptr<ElementSyntax> element_declaration() {
        auto element = std::make_unique<ElementSyntax>();
        if (current().is_name("popup") && peek(1).token.kind == TokenKind::Name &&
            peek(2).token.kind == TokenKind::Name) {
            advance();
            element->popup = true;
        } else if (current().is_name("for")) {
            advance();
            std::optional<std::string> row = name("the name of the row");
            if (!row) {
                synchronize();
                return nullptr;
            }
            element->row_name = std::move(*row);
            if (accept("[")) {
                std::optional<std::string> index = name("the name of the index");
                if (!index || !expect("]")) {
                    synchronize();
                    return nullptr;
                }
                element->index_name = std::move(*index);
            }
            if (!current().is_name("in")) {
                fail("expected `in`, found " + describe(current()));
                synchronize();
                return nullptr;
            }
            advance();
            element->model = expression();
            if (!element->model || !expect(":")) {
                synchronize();
                return nullptr;
            }
        } else if (current().is_name("if")) {
            advance();
            // The `:` before the type does not clash with the one of a conditional: in `if a ? b :
            // c: Label {` expression() takes the first as part of `? :` and stops before the
            // second.
            element->condition = expression();
            if (!expect(":")) {
                synchronize();
                return nullptr;
            }
        }
        element->location = here();
        std::optional<std::string> type = name("an element type");
        if (!type) {
            synchronize();
            return nullptr;
        }
        element->type = std::move(*type);
        // Without an id both id and id_location keep their initial values.
        if (current().kind == TokenKind::Name) {
            element->id_location = here();
            element->id = advance().text;
        }
        if (!expect("{")) {
            synchronize();
            return nullptr;
        }
        element_body(*element);
        return element;
    }

    // The members of an element up to its closing brace, which it reads too.
    void element_body(ElementSyntax& element) {
        while (!current().is("}") && current().kind != TokenKind::End) {
            const std::size_t start = at_;
            element_member(element);
            if (at_ == start) {
                advance();
            }
        }
        expect("}");
        recovering_ = false;
    }

    void element_member(ElementSyntax& element) {
        // Tested before starts_element(), because `animate opacity {` has the form `Type id {` and
        // would otherwise become a child of type `animate`. The lookahead has seen all three
        // tokens, so they are read unchecked.
        if (current().is_name("animate") && peek(1).token.kind == TokenKind::Name &&
            peek(2).token.is("{")) {
            AnimationSyntax animation;
            advance();
            animation.location = here();
            animation.property = advance().text;
            advance();
            animation.settings = settings_block("a setting");
            element.animations.push_back(std::move(animation));
            return;
        }
        if (starts_element()) {
            if (std::unique_ptr<ElementSyntax> child = element_declaration()) {
                element.children.push_back(std::move(child));
            }
            return;
        }
        if (current().is_name("layout") && peek(1).token.kind == TokenKind::Name &&
            peek(2).token.is("(")) {
            layout(element);
            return;
        }
        // The `;` is part of the test: `children: x;` is still read as a binding named `children`.
        if (current().is_name("children") && peek(1).token.is(";")) {
            element.holds_children = true;
            element.children_location = here();
            advance();
            advance();
            return;
        }

        if (current().kind != TokenKind::Name) {
            fail("expected a binding, a handler or an element, found " + describe(current()));
            synchronize();
            return;
        }
        if (peek(1).token.is(":")) {
            BindingSyntax binding;
            binding.location = here();
            binding.name = advance().text;
            advance();
            binding.value = expression();
            if (!binding.value || !expect(";")) {
                synchronize();
                return;
            }
            element.bindings.push_back(std::move(binding));
            return;
        }
        if (peek(1).token.is("=>") || peek(1).token.is("(")) {
            handler(element);
            return;
        }
        // Stepping over the name first makes the message point at the token that does not fit:
        // `width 4;` is reported as finding `4`.
        advance();
        fail("expected `:` after the property name or `=>` after the callback name, found " +
             describe(current()));
        synchronize();
    }

    // `name: expression;` settings up to the closing brace, which it reads too; `what` names a
    // setting in the message when a name is missing.
    std::vector<BindingSyntax> settings_block(const char* what) {
        // The caller has read the opening brace. An empty block gives an empty list, and a faulty
        // setting is left out while those after it are still read.
        std::vector<BindingSyntax> settings;
        while (!current().is("}") && current().kind != TokenKind::End) {
            BindingSyntax setting;
            setting.location = here();
            std::optional<std::string> setting_name = name(what);
            if (!setting_name || !expect(":")) {
                synchronize();
                continue;
            }
            setting.name = std::move(*setting_name);
            setting.value = expression();
            if (!setting.value || !expect(";")) {
                synchronize();
                continue;
            }
            settings.push_back(std::move(setting));
        }
        expect("}");
        recovering_ = false;
        return settings;
    }

    void layout(ElementSyntax& element) {
        LayoutSyntax result;
        result.location = here();
        advance();
        const Location direction_location = here();
        const std::string direction = advance().text;
        if (direction != "horizontal" && direction != "vertical") {
            // Reported directly and not through fail(), since the rest can still be read. Any
            // direction other than `vertical` then counts as horizontal, so `layout diagonal(a)`
            // goes on as a horizontal one.
            diagnostics_.error(direction_location,
                               "a layout is `horizontal` or `vertical`, not `" + direction + "`");
        }
        result.horizontal = direction != "vertical";
        advance();
        if (!current().is(")")) {
            do {
                const Location location = here();
                std::optional<std::string> cell = name("the name of a child");
                if (!cell) {
                    synchronize();
                    return;
                }
                result.cells.push_back(std::move(*cell));
                result.cell_locations.push_back(location);
            } while (accept(","));
        }
        if (!expect(")") || !expect("{")) {
            synchronize();
            return;
        }
        result.settings = settings_block("a layout setting");
        // Tested only after the whole layout has been read, so that the parser stands behind it;
        // the first layout is the one kept.
        if (element.layout) {
            diagnostics_.error(result.location, "an element has one layout");
            return;
        }
        element.layout = std::move(result);
    }

    void handler(ElementSyntax& element) {
        HandlerSyntax handler;
        handler.location = here();
        handler.name = advance().text;
        // The list is optional: `clicked => { }` and `clicked() => { }` give the same handler
        // without parameters. Parameters are names only, with their locations at the same index.
        if (accept("(")) {
            if (!current().is(")")) {
                do {
                    const Location location = here();
                    std::optional<std::string> parameter = name("a parameter name");
                    if (!parameter) {
                        synchronize();
                        return;
                    }
                    handler.parameters.push_back(std::move(*parameter));
                    handler.parameter_locations.push_back(location);
                } while (accept(","));
            }
            if (!expect(")")) {
                synchronize();
                return;
            }
        }
        if (!expect("=>")) {
            synchronize();
            return;
        }
        handler.body = block();
        element.handlers.push_back(std::move(handler));
    }

    std::vector<Statement> block() {
        std::vector<Statement> statements;
        // After this error the result is an empty list, which a caller cannot tell from an empty
        // block; the error is known only to diagnostics_.
        if (!expect("{")) {
            synchronize();
            return statements;
        }
        while (!current().is("}") && current().kind != TokenKind::End) {
            const std::size_t start = at_;
            // statement() leaves recovery to this loop, so a faulty statement is left out and the
            // next one is read.
            if (std::optional<Statement> next = statement()) {
                statements.push_back(std::move(*next));
            } else {
                synchronize();
            }
            if (at_ == start) {
                advance();
            }
        }
        expect("}");
        recovering_ = false;
        return statements;
    }

    std::optional<Statement> statement() {
        Statement result;
        result.location = here();
        if (current().is_name("if")) {
            advance();
            result.kind = Statement::Kind::If;
            result.value = expression();
            if (!result.value) {
                return std::nullopt;
            }
            result.then_body = block();
            if (current().is_name("else")) {
                advance();
                // `else if` becomes an If as the one statement of else_body, and a further `else`
                // belongs to that inner If. Other single statements are accepted without braces as
                // well, as in `else x = 1;`, although the first branch needs its braces.
                if (current().is("{")) {
                    result.else_body = block();
                } else if (std::optional<Statement> nested = statement()) {
                    result.else_body.push_back(std::move(*nested));
                }
            }
            return result;
        }
        if (current().is_name("return")) {
            advance();
            result.kind = Statement::Kind::Return;
            // `return;` leaves value null.
            if (!current().is(";")) {
                result.value = expression();
            }
            if (!expect(";")) {
                return std::nullopt;
            }
            return result;
        }
        // Read before it is known whether this is an assignment, as only the token after it tells.
        // Any expression is accepted as a target here; whether it can be assigned to is not
        // tested.
        ExpressionPtr first = expression();
        if (!first) {
            return std::nullopt;
        }
        // These operators are absent from the levels of binary(), so expression() stops before
        // them. Assignments therefore do not chain: `a = b = c;` fails at the second `=`.
        for (const char* op : {"=", "+=", "-=", "*=", "/="}) {
            if (current().is(op)) {
                result.kind = Statement::Kind::Assign;
                result.location = here();
                result.op = advance().text;
                result.target = std::move(first);
                result.value = expression();
                if (!result.value || !expect(";")) {
                    return std::nullopt;
                }
                return result;
            }
        }
        result.kind = Statement::Kind::Evaluate;
        result.value = std::move(first);
        if (!expect(";")) {
            return std::nullopt;
        }
        return result;
    }

    // The location is passed in because nodes place it differently: an operator at its sign, a
    // call at the start of what is called, a member at the name after the dot.
    ExpressionPtr make(Expression::Kind kind, Location location, std::string text = {}) {
        auto made = std::make_unique<Expression>();
        made->kind = kind;
        made->location = location;
        made->text = std::move(text);
        return made;
    }

    // Entry to the expression methods. From any of them null means that fail() has been called, so
    // callers pass null on without a message of their own. The operands of a conditional are the
    // condition, the value if true and the value if false, in that order.
    ExpressionPtr expression() {
        ExpressionPtr condition = binary(0);
        if (!condition || !current().is("?")) {
            return condition;
        }
        ExpressionPtr result = make(Expression::Kind::Conditional, here());
        advance();
        ExpressionPtr when_true = expression();
        if (!when_true || !expect(":")) {
            return nullptr;
        }
        // Reading a full expression here groups to the right: `a ? b : c ? d : e` is `a ? b : (c ?
        // d : e)`.
        ExpressionPtr when_false = expression();
        if (!when_false) {
            return nullptr;
        }
        result->operands.push_back(std::move(condition));
        result->operands.push_back(std::move(when_true));
        result->operands.push_back(std::move(when_false));
        return result;
    }

    // Binary operators by precedence, loosest first.
    ExpressionPtr binary(std::size_t level) {
        // The index is the level passed to binary(), from 0 for `||` to 5 for `*` and `/`; level 6
        // is past the end and hands over to unary(). A new operator needs only its place in this
        // table, provided the lexer knows it as a token.
        static const std::vector<std::vector<const char*>> LEVELS = {
            {"||"}, {"&&"}, {"==", "!="}, {"<", "<=", ">", ">="}, {"+", "-"}, {"*", "/"},
        };
        if (level == LEVELS.size()) {
            return unary();
        }
        // Operands come from the next tighter level, and the loop groups to the left. In `1 + 2 *
        // 3` level 4 reads `1`, matches `+` and gets `2 * 3` whole from level 5. In `a - b - c`
        // the first difference becomes the left operand of the second.
        ExpressionPtr left = binary(level + 1);
        while (left) {
            const char* matched = nullptr;
            for (const char* op : LEVELS[level]) {
                if (current().is(op)) {
                    matched = op;
                }
            }
            if (matched == nullptr) {
                break;
            }
            ExpressionPtr combined = make(Expression::Kind::Binary, here(), matched);
            advance();
            ExpressionPtr right = binary(level + 1);
            if (!right) {
                return nullptr;
            }
            combined->operands.push_back(std::move(left));
            combined->operands.push_back(std::move(right));
            left = std::move(combined);
        }
        return left;
    }

    // Binds tighter than the binary operators and looser than postfix(): `-a.b` negates `a.b`, and
    // `-a * b` multiplies `-a` by `b`. Calling itself allows signs in a row, as in `!!a`.
    ExpressionPtr unary() {
        if (current().is("!") || current().is("-")) {
            ExpressionPtr result = make(Expression::Kind::Unary, here(), current().text);
            advance();
            ExpressionPtr operand = unary();
            if (!operand) {
                return nullptr;
            }
            result->operands.push_back(std::move(operand));
            return result;
        }
        return postfix();
    }

    // Wraps what has been read so far in one more node per round. `a.b(c)[0]` becomes the member
    // `b` of `a`, then a call with that member and `c` as operands, then an index with the call
    // and `0`.
    ExpressionPtr postfix() {
        ExpressionPtr result = primary();
        while (result) {
            if (current().is(".")) {
                advance();
                // Made after the dot has been read, so the location is that of the member name.
                ExpressionPtr member = make(Expression::Kind::Member, here());
                std::optional<std::string> member_name = name("a name after `.`");
                if (!member_name) {
                    return nullptr;
                }
                member->text = std::move(*member_name);
                member->operands.push_back(std::move(result));
                result = std::move(member);
            } else if (current().is("(")) {
                // Located where the callee is and not at the parenthesis. Operand 0 is the callee
                // and the arguments follow, so a call without arguments has one operand.
                ExpressionPtr call = make(Expression::Kind::Call, result->location);
                advance();
                call->operands.push_back(std::move(result));
                if (!current().is(")")) {
                    do {
                        ExpressionPtr argument = expression();
                        if (!argument) {
                            return nullptr;
                        }
                        call->operands.push_back(std::move(argument));
                    } while (accept(","));
                }
                if (!expect(")")) {
                    return nullptr;
                }
                result = std::move(call);
            } else if (current().is("[")) {
                ExpressionPtr index = make(Expression::Kind::Index, here());
                advance();
                index->operands.push_back(std::move(result));
                ExpressionPtr at = expression();
                if (!at || !expect("]")) {
                    return nullptr;
                }
                index->operands.push_back(std::move(at));
                result = std::move(index);
            } else {
                break;
            }
        }
        return result;
    }

    ExpressionPtr primary() {
        // The reference stays valid after advance(), because tokens_ does not change once built;
        // the cases below read token.text after moving on.
        const Token& token = current();
        const Location location = here();
        switch (token.kind) {
        case TokenKind::Number: {
            ExpressionPtr number = make(Expression::Kind::Number, location, token.text);
            number->unit = token.unit;
            advance();
            return number;
        }
        case TokenKind::String:
            advance();
            return make(Expression::Kind::String, location, token.text);
        case TokenKind::Colour:
            advance();
            return make(Expression::Kind::Colour, location, token.text);
        case TokenKind::Name:
            advance();
            return make(Expression::Kind::Name, location, token.text);
        default:
            break;
        }
        // Parentheses leave no node of their own: in `(a + b) * c` the grouping shows only in the
        // shape of the tree.
        if (accept("(")) {
            ExpressionPtr inner = expression();
            if (!inner || !expect(")")) {
                return nullptr;
            }
            return inner;
        }
        if (accept("[")) {
            ExpressionPtr array = make(Expression::Kind::Array, location);
            // Accepts `[]` and a comma after the last item, since `]` is tested before each one.
            // At the end of the file expression() fails, which ends the loop.
            while (!current().is("]")) {
                ExpressionPtr row = expression();
                if (!row) {
                    return nullptr;
                }
                array->operands.push_back(std::move(row));
                if (!accept(",")) {
                    break;
                }
            }
            if (!expect("]")) {
                return nullptr;
            }
            return array;
        }
        if (accept("{")) {
            ExpressionPtr record = make(Expression::Kind::Record, location);
            // `{}` is an empty record, but after a comma a field must follow, so `{ a: 1, }` fails
            // at the brace. field_names[i] belongs to operands[i].
            if (!current().is("}")) {
                do {
                    std::optional<std::string> field = name("a field name");
                    if (!field || !expect(":")) {
                        return nullptr;
                    }
                    ExpressionPtr value = expression();
                    if (!value) {
                        return nullptr;
                    }
                    record->field_names.push_back(std::move(*field));
                    record->operands.push_back(std::move(value));
                } while (accept(","));
            }
            if (!expect("}")) {
                return nullptr;
            }
            return record;
        }
        fail("expected an expression, found " + describe(token));
        return nullptr;
    }

    const SourceFile& file_;
    Diagnostics& diagnostics_;
    // Ends with an End token and is not changed after construction; peek() and advance() depend on
    // the first, the references they hand out on the second.
    std::vector<Token> tokens_;
    // The index of the current token, less than tokens_.size(). Only advance() changes it, and
    // only forwards, so a choice between forms has to be made with peek() before anything is read.
    std::size_t at_ = 0;
    // Set by fail() and cleared by synchronize() and at the end of blocks. While it is set, fail()
    // reports nothing.
    bool recovering_ = false;
};

} // namespace

// Returns a tree even when there were errors, holding what could be read; only diagnostics tells
// whether it is complete. The tree points into file, which must outlive it.
FileSyntax parse(const SourceFile& file, Diagnostics& diagnostics) {
    return Parser(file, diagnostics).run();
}

} // namespace korva::ui
