/*
 * Answers from fixed word lists whether a name is an HTML element, an obsolete one, a possible
 * custom element name, an attribute of a given element or one of a few attribute values. Nearly
 * every answer comes from InList, which walks a list word by word and compares with SameName,
 * ignoring ASCII case. For this the lists must stay in lower case with single spaces between
 * words. Nothing here changes at run time, so the functions can be called in any order.
 */
#include "check/html5_tables.h"

#include <QString>

#include <array>
#include <string_view>

namespace {

// Each list is names separated by single spaces.
constexpr std::string_view kElements =
    "a abbr address area article aside audio b base bdi bdo blockquote body br button canvas caption cite code col "
    "colgroup data datalist dd del details dfn dialog div dl dt em embed fieldset figcaption figure footer form h1 h2 "
    "h3 h4 h5 h6 head header hgroup hr html i iframe img input ins kbd label legend li link main map mark math menu "
    "meta meter nav noscript object ol optgroup option output p picture pre progress q rp rt ruby s samp script search "
    "section select selectedcontent slot small source span strong style sub summary sup svg table tbody td template "
    "textarea tfoot th thead time title tr track u ul var video wbr";

// None of these names is in kElements, so an element is either current or obsolete, not both.
// PrepareHtml5Page records the start tags found here, and a name moved between the lists changes
// what it reports.
constexpr std::string_view kObsoleteElements =
    "acronym applet basefont bgsound big blink center dir font frame frameset image isindex keygen listing marquee "
    "menuitem multicol nextid nobr noembed noframes param plaintext rb rtc spacer strike tt xmp";

// Names a custom element may not have: SVG's and MathML's own hyphenated ones.
constexpr std::string_view kReservedCustomNames =
    "annotation-xml color-profile font-face font-face-src font-face-uri font-face-format font-face-name missing-glyph";

// Looked up before the element's own row, so a name here is accepted on every element, even an
// unknown one, and need not be repeated in kElementAttributes. Names with a colon, such as
// xml:lang, are matched as whole words.
constexpr std::string_view kGlobalAttributes =
    "accesskey autocapitalize autocorrect autofocus class contenteditable dir draggable enterkeyhint hidden id inert "
    "inputmode is itemid itemprop itemref itemscope itemtype lang nonce popover role slot spellcheck style tabindex "
    "title translate writingsuggestions xml:lang xml:space xmlns";

// The event handler content attributes of every element, with those of
// pointer, touch, animation and transition events that browsers fire on all.
constexpr std::string_view kEventHandlers =
    "onabort onauxclick onbeforeinput onbeforematch onbeforetoggle onblur oncancel oncanplay oncanplaythrough "
    "onchange onclick onclose oncommand oncontextlost oncontextmenu oncontextrestored oncopy oncuechange oncut "
    "ondblclick ondrag ondragend ondragenter ondragleave ondragover ondragstart ondrop ondurationchange onemptied "
    "onended onerror onfocus onfocusin onfocusout onformdata oninput oninvalid onkeydown onkeypress onkeyup onload "
    "onloadeddata onloadedmetadata onloadstart onmousedown onmouseenter onmouseleave onmousemove onmouseout "
    "onmouseover onmouseup onpaste onpause onplay onplaying onprogress onratechange onreset onresize onscroll "
    "onscrollend onsecuritypolicyviolation onseeked onseeking onselect onselectionchange onselectstart onslotchange "
    "onstalled onsubmit onsuspend ontimeupdate ontoggle onvolumechange onwaiting onwheel "
    "onpointerdown onpointerup onpointermove onpointerover onpointerout onpointerenter onpointerleave "
    "onpointercancel ongotpointercapture onlostpointercapture ontouchstart ontouchend ontouchmove ontouchcancel "
    "onanimationstart onanimationend onanimationiteration onanimationcancel ontransitionstart ontransitionend "
    "ontransitionrun ontransitioncancel";

// The states and properties of WAI-ARIA.
constexpr std::string_view kAriaAttributes =
    "aria-activedescendant aria-atomic aria-autocomplete aria-braillelabel aria-brailleroledescription aria-busy "
    "aria-checked aria-colcount aria-colindex aria-colindextext aria-colspan aria-controls aria-current "
    "aria-describedby aria-description aria-details aria-disabled aria-dropeffect aria-errormessage aria-expanded "
    "aria-flowto aria-grabbed aria-haspopup aria-hidden aria-invalid aria-keyshortcuts aria-label aria-labelledby "
    "aria-level aria-live aria-modal aria-multiline aria-multiselectable aria-orientation aria-owns aria-placeholder "
    "aria-posinset aria-pressed aria-readonly aria-relevant aria-required aria-roledescription aria-rowcount "
    "aria-rowindex aria-rowindextext aria-rowspan aria-selected aria-setsize aria-sort aria-valuemax aria-valuemin "
    "aria-valuenow aria-valuetext";

// One row for all elements that share the same attributes: "col colgroup" both take span. An
// element may stand in one row only, because the lookup stops at the first row that names it.
// Elements with no attributes beyond the global ones need no row.
struct ElementAttributes {
    std::string_view elements;
    std::string_view attributes;
};

// The element index's attributes of each element, obsolete ones left out.
constexpr std::array kElementAttributes{
    ElementAttributes{"a", "href target download ping rel hreflang type referrerpolicy"},
    ElementAttributes{"area", "alt coords shape href target download ping rel referrerpolicy"},
    ElementAttributes{"audio", "src crossorigin preload autoplay loop muted controls"},
    ElementAttributes{"base", "href target"},
    ElementAttributes{"blockquote q", "cite"},
    ElementAttributes{"body",
                      "onafterprint onbeforeprint onbeforeunload onhashchange onlanguagechange onmessage "
                      "onmessageerror onoffline ononline onpagehide onpagereveal onpageshow onpageswap onpopstate "
                      "onrejectionhandled onstorage onunhandledrejection onunload"},
    ElementAttributes{"button",
                      "command commandfor disabled form formaction formenctype formmethod formnovalidate formtarget "
                      "name popovertarget popovertargetaction type value"},
    ElementAttributes{"canvas", "width height"},
    ElementAttributes{"col colgroup", "span"},
    ElementAttributes{"data", "value"},
    ElementAttributes{"del ins", "cite datetime"},
    ElementAttributes{"details", "name open"},
    ElementAttributes{"dialog", "open closedby"},
    ElementAttributes{"embed", "src type width height"},
    ElementAttributes{"fieldset", "disabled form name"},
    ElementAttributes{"form", "accept-charset action autocomplete enctype method name novalidate rel target"},
    ElementAttributes{"iframe", "src srcdoc name sandbox allow allowfullscreen width height referrerpolicy loading"},
    ElementAttributes{"img",
                      "alt src srcset sizes crossorigin usemap ismap width height referrerpolicy decoding loading "
                      "fetchpriority"},
    // capture comes from HTML Media Capture, which extends input.
    ElementAttributes{"input",
                      "accept alpha alt autocomplete capture checked colorspace dirname disabled form formaction "
                      "formenctype formmethod formnovalidate formtarget height list max maxlength min minlength "
                      "multiple name pattern placeholder popovertarget popovertargetaction readonly required size src "
                      "step type value width"},
    ElementAttributes{"label", "for"},
    ElementAttributes{"li", "value"},
    ElementAttributes{"link",
                      "href crossorigin rel as media hreflang type sizes imagesrcset imagesizes referrerpolicy "
                      "integrity blocking color disabled fetchpriority"},
    ElementAttributes{"map", "name"},
    ElementAttributes{"meta", "name http-equiv content charset media"},
    ElementAttributes{"meter", "value min max low high optimum"},
    ElementAttributes{"object", "data type name form width height"},
    ElementAttributes{"ol", "reversed start type"},
    ElementAttributes{"optgroup", "disabled label"},
    ElementAttributes{"option", "disabled label selected value"},
    ElementAttributes{"output", "for form name"},
    ElementAttributes{"progress", "value max"},
    ElementAttributes{"script",
                      "src type nomodule async defer blocking crossorigin integrity referrerpolicy fetchpriority"},
    ElementAttributes{"select", "autocomplete disabled form multiple name required size"},
    ElementAttributes{"slot", "name"},
    ElementAttributes{"source", "type media src srcset sizes width height"},
    ElementAttributes{"style", "media blocking"},
    ElementAttributes{"td", "colspan rowspan headers"},
    ElementAttributes{"template",
                      "shadowrootmode shadowrootdelegatesfocus shadowrootclonable shadowrootserializable "
                      "shadowrootcustomelementregistry"},
    ElementAttributes{"textarea",
                      "autocomplete cols dirname disabled form maxlength minlength name placeholder readonly "
                      "required rows wrap"},
    ElementAttributes{"th", "colspan rowspan headers scope abbr"},
    ElementAttributes{"time", "datetime"},
    ElementAttributes{"track", "default kind label src srclang"},
    ElementAttributes{"video", "src crossorigin poster preload autoplay playsinline loop muted controls width height"},
};

// Here element is a single name, compared whole with SameName. A list such as "button input", as
// ElementAttributes allows, would match neither element.
struct AttributeValues {
    std::string_view element;
    std::string_view attribute;
    std::string_view values;
};

// Only these three pairs are known. For any other element and attribute IsHtml5AttributeValue
// returns false, so a false result alone does not show that a value is wrong.
constexpr std::array kAttributeValues{
    AttributeValues{"form", "method", "get post dialog"},
    AttributeValues{"button", "type", "submit reset button"},
    AttributeValues{"input", "type",
                    "hidden text search tel url email password date month week time datetime-local number range "
                    "color checkbox radio file submit image reset button"},
};

// The name may be in any case, but word must be in lower case, since only the name is folded.
// Comparing UTF-16 units with bytes works because the words are ASCII.
bool SameName(QStringView name, std::string_view word)
{
    if (name.size() != qsizetype(word.size()))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        // Folds A to Z only: "TD" becomes "td" by adding 0x20 to each unit. Full Unicode folding
        // would also let the Kelvin sign (U+212A) pass for a k.
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != char16_t(uchar(word[size_t(i)])))
            return false;
    }
    return true;
}

// Whether name is one of the space-separated words of list.
bool InList(std::string_view list, QStringView name)
{
    // Keeps an empty name from matching the empty word that a doubled space in a list would make.
    if (name.isEmpty())
        return false;
    size_t start = 0;
    // For "colgroup" in "col colgroup", the first turn compares the word from 0 to 3 and fails on
    // length. The second starts at 4, finds no further space, ends at 12 and matches. Whole words
    // are compared, so "colg" is not found.
    while (start < list.size()) {
        size_t end = list.find(' ', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (SameName(name, list.substr(start, end - start)))
            return true;
        // After the last word this is one past the list's size, which ends the loop.
        start = end + 1;
    }
    return false;
}

bool StartsWithAscii(QStringView name, QLatin1StringView prefix)
{
    // The strict comparison asks for at least one character after the prefix: "data-x" passes,
    // "data-" alone does not.
    return name.size() > prefix.size() && name.startsWith(prefix, Qt::CaseInsensitive);
}

}  // namespace

bool IsHtml5Element(QStringView name) { return InList(kElements, name); }

bool IsObsoleteHtml5Element(QStringView name) { return InList(kObsoleteElements, name); }

// Accepts a name that starts with an ASCII letter, contains a hyphen, has only permitted
// characters and is not reserved: "my-tag" passes, while "mytag", "1-a" and "font-face" do not.
// PrepareHtml5Page blanks out the tags of names accepted here, so a looser test would hide more of
// the page from Tidy.
bool IsCustomElementName(QStringView name)
{
    // isLetter is also true for letters outside ASCII, hence the limit of 0x80. The test for an
    // empty name must come first, as name[0] needs a character to read.
    if (name.isEmpty() || !name[0].isLetter() || name[0].unicode() >= 0x80 || !name.contains(u'-'))
        return false;
    // Runs over UTF-16 units. Everything from U+00B7 up is accepted, surrogate halves included, so
    // a character outside the Basic Multilingual Plane passes as its two units.
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
                        || u == u'.' || u == u'_' || u >= 0xB7;
        if (!ok)
            return false;
    }
    return !InList(kReservedCustomNames, name);
}

bool IsHtml5Attribute(QStringView element, QStringView attribute)
{
    // Decides for every name with this prefix, without asking the lists: "data-id" is accepted on
    // any element and "data-a:b" on none. The plain data attribute of object has no hyphen and
    // goes on to the element's row.
    if (StartsWithAscii(attribute, QLatin1StringView("data-")))
        return !attribute.contains(u':');
    if (InList(kGlobalAttributes, attribute) || InList(kEventHandlers, attribute) || InList(kAriaAttributes, attribute))
        return true;
    // The first row that names the element gives the final answer. For scope on td the td row is
    // found and lacks the word, so the result is false, although the th row has it.
    for (const ElementAttributes& row : kElementAttributes)
        if (InList(row.elements, element))
            return InList(row.attributes, attribute);
    // Reached for an element without a row, such as div: title was already accepted above as a
    // global attribute, while align ends here.
    return false;
}

bool IsHtml5AttributeValue(QStringView element, QStringView attribute, QStringView value)
{
    for (const AttributeValues& row : kAttributeValues)
        if (SameName(element, row.element) && SameName(attribute, row.attribute))
            return InList(row.values, value.trimmed());
    return false;
}

// These two strings are in the form Tidy takes for lists of tag names, with commas, and not in the
// form InList reads. Their names are in kElements as well. They are literals, so the pointers stay
// valid for the whole run and must not be freed.
const char* Html5BlockElementsForTidy() { return "search"; }
const char* Html5InlineElementsForTidy() { return "data, selectedcontent"; }
