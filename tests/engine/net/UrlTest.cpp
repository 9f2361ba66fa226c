// Addresses as the downloads read them: which are accepted and how they
// split, how a redirect's Location resolves, and how ids are encoded.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/net/Url.h"

namespace {

using engine::net::PercentEncode;
using engine::net::Url;

TEST(Url, ParsesWhatTheDownloadsUseAndRefusesTheRest) {
    struct Case {
        const char* text;
        // Rows that must be refused give only this and leave the expected parts at their defaults,
        // which are not compared.
        bool ok;
        const char* scheme = "";
        const char* host = "";
        // Filled in from the scheme when the address names none: 443 for https. It stays 0 for
        // ftp, which parses here although the downloads refuse it later.
        int port = 0;
        const char* target = "";
        // The address written back: host in lower case, the scheme's default port left out, the
        // fragment dropped and an empty path turned into "/".
        const char* usual = "";
    };
    const std::vector<Case> cases = {
        {"https://Sheets.Example.com/a/b?x=1", true, "https", "sheets.example.com", 443, "/a/b?x=1",
         "https://sheets.example.com/a/b?x=1"},
        {"http://127.0.0.1:8080", true, "http", "127.0.0.1", 8080, "/", "http://127.0.0.1:8080/"},
        {"https://host:443/x#frag", true, "https", "host", 443, "/x", "https://host/x"},
        {"https://host?q=1", true, "https", "host", 443, "/?q=1", "https://host/?q=1"},
        {"https://[::1]:9000/p", true, "https", "[::1]", 9000, "/p", "https://[::1]:9000/p"},
        {"ftp://host/file", true, "ftp", "host", 0, "/file", "ftp://host/file"},
        {"https://good.host@evil.host/", false},  // a user part could hide the real host
        {"https://", false},
        {"//host/x", false},
        {"not an address", false},
        {"https://host:0/", false},
        {"https://host:65536/", false},
        {"https://host:/", false},
        {"https://ho st/", false},
        {"https://host/a b", false},  // spaces must come encoded
        {"https://-host/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Url> url = Url::Parse(c.text);
        ASSERT_EQ(url.has_value(), c.ok);
        // A refused address has no parts to compare.
        if (!url) continue;
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->target(), c.target);
        EXPECT_EQ(url->ToString(), c.usual);
    }
}

TEST(Url, SameHostMeansSameSchemeHostAndPort) {
    const Url a = *Url::Parse("https://host/x");
    // Compared after parsing, so upper case and a written-out 443 make no difference, and neither
    // do path and query.
    EXPECT_TRUE(a.SameHostAs(*Url::Parse("https://HOST:443/y?z")));
    EXPECT_FALSE(a.SameHostAs(*Url::Parse("http://host/x")));
    EXPECT_FALSE(a.SameHostAs(*Url::Parse("https://host:8443/x")));
    EXPECT_FALSE(a.SameHostAs(*Url::Parse("https://other.host/x")));
    // Shares its beginning with "host"; the whole name has to match.
    EXPECT_FALSE(a.SameHostAs(*Url::Parse("https://host.evil/x")));
}

TEST(Url, RedirectLocationsResolveAgainstTheAddress) {
    // Has a directory, a last segment and a query, so the rows can show what is kept: "next"
    // replaces "page?q=1", while "?r=2" keeps the page and replaces only the query.
    const Url base = *Url::Parse("https://host/dir/page?q=1");
    struct Case {
        const char* location;
        // Empty where the location must be refused.
        std::optional<std::string> resolved;
    };
    const std::vector<Case> cases = {
        {"https://other/x", "https://other/x"},
        {"//cdn.host/y", "https://cdn.host/y"},
        {"/root?a=b", "https://host/root?a=b"},
        {"next", "https://host/dir/next"},
        {"?r=2", "https://host/dir/page?r=2"},
        {"/path?u=https://other/x", "https://host/path?u=https://other/x"},  // "://" in a query is no scheme
        {"https://a@b/", std::nullopt},
        {"http://[oops/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        const std::optional<Url> url = base.Resolve(c.location);
        ASSERT_EQ(url.has_value(), c.resolved.has_value());
        if (url) {
            EXPECT_EQ(url->ToString(), *c.resolved);
        }
    }
}

TEST(Url, PercentEncodingKeepsOnlyUnreservedBytes) {
    struct Case {
        // A `std::string` and not a C string, because one row holds a zero byte and would
        // otherwise end there.
        std::string text;
        const char* encoded;
    };
    // Encoding goes byte by byte, so a two-byte UTF-8 letter gives two escapes. A percent sign is
    // encoded as well, even in text that looks encoded already: "%41" becomes "%2541", so encoding
    // twice changes the result.
    const std::vector<Case> cases = {
        {"1AbC-z_9.~", "1AbC-z_9.~"},
        {"a b", "a%20b"},
        {"../x/y", "..%2Fx%2Fy"},
        {"id?gid=0&x=1#f", "id%3Fgid%3D0%26x%3D1%23f"},
        {"%41", "%2541"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("\0\n", 2), "%00%0A"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Traces the encoded form, which is printable in every row.
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(PercentEncode(c.text), c.encoded);
    }
}

}  // namespace
