/*
 * Checks the XML-RPC reader and writer against fixed documents, against each other, and against
 * slower reference readings. Calls and structs are built through the NewRpc functions, written as
 * XML and mostly read back with ParseUtf8, since a request whose root is renamed reads like a
 * reply. Trouble shows in two ways that the tests keep apart: a fault result, for replies that
 * carry a fault or are no XML-RPC at all, and an EJebXmlRpcError, for broken markup, unreadable
 * values and wrong typed access. Many texts are shifted place by place, because reader and writer
 * work in blocks and a mistake may show only at a block's edge.
 */
#include "JebXmlRpcCommon.h"
#include "JebXmlRpcType.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text ends at its first zero byte, as QByteArray measures a C string that way.
IPtr<IJebRpcResult> ParseText(const char* text, bool httpOk = true) {
    return TJebXmlRpcParser::ParseUtf8(QByteArray(text), httpOk);
}

// The value goes in unescaped, so a test can pass types, broken markup or nothing at all.
QByteArray Response(const QByteArray& value) {
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
           "</value></param></params></methodResponse>";
}

IPtr<IJebRpcResult> RoundTrip(const IPtr<IJebRpcFunction>& call) {
    // A call document read back as if a server had answered with its params.
    QByteArray xml = call->GetRequestXML();
    // Both the opening and the closing root tag are renamed, and so is that word anywhere else, so
    // test texts must not contain it. The method name stays in the document, and with several
    // parameters the last one is the result.
    xml.replace("methodCall", "methodResponse");
    return TJebXmlRpcParser::ParseUtf8(xml, true);
}

TEST(JebXmlRpcType, ReadsTheExamplesOfTheProtocolDescription) {
    // Line breaks and indentation between the elements must not become part of the value.
    auto name = ParseText(
        "<?xml version=\"1.0\"?>\n<methodResponse>\n   <params>\n      <param>\n"
        "         <value><string>South Dakota</string></value>\n      </param>\n"
        "   </params>\n</methodResponse>\n");
    EXPECT_EQ(name->AsString(), QStringLiteral("South Dakota"));
    EXPECT_TRUE(name->GetValidFlag());

    auto fault = ParseText(
        "<?xml version=\"1.0\"?><methodResponse><fault><value><struct>"
        "<member><name>faultCode</name><value><int>4</int></value></member>"
        "<member><name>faultString</name><value><string>Too many "
        "parameters.</string></value></member>"
        "</struct></value></fault></methodResponse>");
    ASSERT_TRUE(fault->IsError());
    // The code was sent as an int but is handed out as text.
    EXPECT_EQ(fault->GetFaultCode(), QStringLiteral("4"));
    EXPECT_EQ(fault->GetFaultString(), QStringLiteral("Too many parameters."));
    EXPECT_FALSE(fault->GetValidFlag());

    // The fifth value names no type and counts as a string.
    auto array =
        ParseText(
            Response("<array><data><value><i4>12</i4></value><value><string>Egypt</string></value>"
                     "<value><boolean>0</boolean></value><value><i4>-31</i4></value>"
                     "<value>no type</value></data></array>"))
            ->AsArray();
    ASSERT_EQ(array->Count(), 5);
    EXPECT_EQ(array->GetItem(0)->AsInteger(), 12);
    EXPECT_EQ(array->GetItem(1)->AsString(), QStringLiteral("Egypt"));
    EXPECT_FALSE(array->GetItem(2)->AsBoolean());
    EXPECT_EQ(array->GetItem(3)->AsInteger(), -31);
    EXPECT_EQ(array->GetItem(4)->AsString(), QStringLiteral("no type"));

    auto st =
        ParseText(
            Response(
                "<struct><member><name>lowerBound</name><value><i4>18</i4></value></member>"
                "<member><name>upperBound</name><value><i4>139</i4></value></member></struct>"))
            ->AsStruct();
    // Member names are found whatever their case: LOWERBOUND finds lowerBound.
    EXPECT_EQ(st->GetItem(QStringLiteral("LOWERBOUND"))->AsInteger(), 18);
    EXPECT_EQ(st->GetItem(QStringLiteral("upperBound"))->AsInteger(), 139);

    auto date = ParseText(Response("<dateTime.iso8601>19980717T14:08:55</dateTime.iso8601>"));
    // The text names no zone, and the clock time is taken as it stands.
    EXPECT_EQ(date->AsDate(), EncodeDateTime(1998, 7, 17, 14, 8, 55));
    auto bits = ParseText(Response("<base64>eW91IGNhbid0IHJlYWQgdGhpcyE=</base64>"));
    EXPECT_EQ(bits->AsBase64Decoded(), QStringLiteral("you can't read this!"));
}

TEST(JebXmlRpcType, WritesTheCallDocumentCompactly) {
    auto call = NewRpcFunction(QStringLiteral("examples.getStateName"));
    call->AddString(QStringLiteral("a"));
    call->AddInteger(41);
    // Compared byte for byte: parameters in the order they were added, no space between elements,
    // and a line feed after the declaration and at the end.
    EXPECT_EQ(
        call->GetRequestXML(),
        QByteArray(
            "<?xml version=\"1.0\" "
            "encoding=\"UTF-8\"?>\n<methodCall><methodName>examples.getStateName"
            "</methodName><params><param><value><string>a</string></value></param><param><value>"
            "<int>41</int></value></param></params></methodCall>\n"));
}

TEST(JebXmlRpcType, EscapesEachStringOnceAndDecodesItOnce) {
    // The texts include some that look escaped already and one that would close its own element
    // and start another parameter if it were written raw.
    const QString texts[] = {
        QStringLiteral("a&b"),
        QStringLiteral("<p>x</p>"),
        QStringLiteral("say \"hi\" it's"),
        QStringLiteral("&amp;lt;"),
        QStringLiteral("</string></value></param><param><value><int>1"),
        QStringLiteral("<![CDATA[x]]>"),
        QStringLiteral("caf\u00e9 \u4e2d\u6587"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        auto call = NewRpcFunction(QStringLiteral("m"));
        auto st = NewRpcStruct();
        // AddEscapedString puts on one layer of escaping more than AddString, and
        // AsUnescapedString below takes it off again.
        st->AddEscapedString(QStringLiteral("title"), text);
        // The same text also serves as a member name, so names need the same escaping as values.
        st->AddString(text, QStringLiteral("keyed"));
        call->AddStruct(st.get());
        call->AddString(text);  // the last parameter is the one read back

        auto back = RoundTrip(call);
        EXPECT_EQ(back->AsString(), text);

        // A second call holding only the struct, because the first one reads back as its last
        // parameter, the string.
        auto call2 = NewRpcFunction(QStringLiteral("m"));
        call2->AddStruct(st.get());
        auto backStruct = RoundTrip(call2)->AsStruct();
        EXPECT_EQ(backStruct->GetItem(QStringLiteral("title"))->AsUnescapedString(), text);
        EXPECT_EQ(backStruct->GetItem(text)->AsString(), QStringLiteral("keyed"));
    }
    auto call = NewRpcFunction(QStringLiteral("m"));
    call->AddString(QStringLiteral("&amp;lt;"));
    // The text has a single ampersand, and only that one is escaped: &amp;lt; is written as
    // &amp;amp;lt;.
    EXPECT_TRUE(call->GetRequestXML().contains("<string>&amp;amp;lt;</string>"));

    // Decoding twice would give < here. Inside CDATA, as in the next check, nothing is decoded at
    // all.
    EXPECT_EQ(ParseText(Response("<string>&amp;lt;</string>"))->AsString(), QStringLiteral("&lt;"));
    EXPECT_EQ(ParseText(Response("<string><![CDATA[a &amp; <b>]]></string>"))->AsString(),
              QStringLiteral("a &amp; <b>"));
    EXPECT_EQ(ParseText(Response("<string>a&#38;b&#x4e2d;</string>"))->AsString(),
              QStringLiteral("a&b\u4e2d"));
}

// A value as text: its type and content, its items and members nested.
QString Dump(const IPtr<IJebRpcResult>& item) {
    // The mark in front keeps equal contents of different types apart: 1 is i{1} as an integer,
    // b{1} as a boolean and s{1} as a string.
    switch (item->GetType()) {
        case JebRpcString:
            return QStringLiteral("s{") + item->AsString() + u'}';
        case JebRpcInteger:
            return QStringLiteral("i{%1}").arg(item->AsInteger());
        case JebRpcDouble:
            return QStringLiteral("d{%1}").arg(item->AsFloat());
        case JebRpcBoolean:
            return QStringLiteral("b{%1}").arg(item->AsBoolean());
        case JebRpcDate:
            return QStringLiteral("t{%1}").arg(item->AsDate());
        case JebRpcBase64:
            // The encoded bytes are shown, not the decoded ones, so a difference in line breaks
            // inside the base64 text counts too.
            return QStringLiteral("64{") + QString::fromLatin1(item->Base64Bytes()) + u'}';
        case JebRpcFault:
            return QStringLiteral("f{") + item->GetFaultCode() + u',' + item->GetFaultString() +
                   u'}';
        case JebRpcArray: {
            QString out = QStringLiteral("a[");
            const auto array = item->AsArray();
            // A null array ends the loop at once. An array holding the integer 2 gives a[i{2} ].
            for (int i = 0; array && i < array->Count(); ++i)
                out += Dump(array->GetItem(i)) + u' ';
            return out + u']';
        }
        case JebRpcStruct: {
            QString out = QStringLiteral("st[");
            const auto st = item->AsStruct();
            for (int i = 0; st && i < st->Count(); ++i)
                out += st->GetKeyAt(i) + u'=' + Dump(st->GetItemAt(i)) + u' ';
            return out + u']';
        }
        default:
            return QStringLiteral("none");
    }
}

QString ReadBack(const QByteArray& document) {
    try {
        const auto result = TJebXmlRpcParser::ParseUtf8(document, true);
        // Method name and valid flag are compared along with the value, so two readings with equal
        // values can still differ.
        return result->GetMethodName() + u'|' + QString::number(result->GetValidFlag()) + u'|' +
               Dump(result);
    } catch (const EJebXmlRpcError& e) {
        // Refusals are reduced to one word: both readings must refuse the same documents, but
        // their messages may differ.
        return QStringLiteral("error");
    }
}

// Plain replies are read without the document library; a comment before
// the root, which it drops, sends the same reply through it. Both readings
// agree.
TEST(JebXmlRpcType, PlainRepliesReadAsTheDocumentLibraryReadsThem) {
    // Beside plain values these include attributes, comments, CDATA, self-closing and unclosed
    // elements and tags whose case does not match, so that the direct reading is also tried on
    // what it may have to hand over.
    const char* values[] = {
        "<string>a &amp; b</string>",
        "<string></string>",
        "<string>  </string>",
        "  ",
        "plain",
        "",
        "\n<string>x</string>\n",
        "<i4> 42 </i4>",
        "<int>x</int>",
        "<ex:i8>99999999999</ex:i8>",
        "<double>1,5</double>",
        "<boolean>true</boolean>",
        "<boolean>0</boolean>",
        "<dateTime.iso8601>20240131T08:05:09</dateTime.iso8601>",
        "<base64>aGVs\nbG8=</base64>",
        "<base64>aGVs&#10;bG8=</base64>",
        "<nil></nil>",
        "<ex:nil></ex:nil>",
        "<array><data></data></array>",
        "<array><data><value>1</value><value></value><value><i4>2</i4></value></data></array>",
        "<array>\n <data>\n  <value><string>s</string></value>\n </data>\n</array>",
        "<struct><member><name>a&lt;</name><value><i4>1</i4></value></member>"
        "<member><name>b</name><value>text</value></member>"
        "<member><name>c</name><value><odd>o</odd></value></member>"
        "<member><value>v</value></member></struct>",
        "<STRUCT><MEMBER><NAME>k</NAME><VALUE><STRING>u</STRING></VALUE></MEMBER></STRUCT>",
        "<struct><member><name>n</name><value><struct><member><name>m</name><value><array>"
        "<data><value><boolean>1</boolean></value></data></array></value></member></struct>"
        "</value></member></struct>",
        "\xEF\xBB\xBF"
        "bom",
        "<string>\xEF\xBB\xBF"
        "bom</string>",
        "<string>caf\xC3\xA9 \xE4\xB8\xAD</string>",
        "<unknown>u</unknown>",
        "x<string>y</string>",
        "<string>a</string>tail",
        "<string a=\"1\">attr</string>",
        "<string/>",
        "<string>a\r\nb</string>",
        "<string><![CDATA[<c>]]></string>",
        "<string>a<!-- c -->b</string>",
        "<string>a</String>",
        "<string>unclosed",
    };
    // Each pair is the text before and after the value. The frames vary in spacing, root, number
    // of parameters and unknown elements; one puts the value inside a fault string, and one has no
    // value element at all.
    const char* frames[][2] = {
        {"<?xml version=\"1.0\"?><methodResponse><params><param><value>",
         "</value></param></params></methodResponse>"},
        {"<methodResponse>\n  <params>\n    <param>\n      <value>",
         "</value>\n    </param>\n  </params>\n</methodResponse>\n"},
        {"<?xml version=\"1.0\"?>\n<methodCall><methodName>m.x</methodName><params><param><value>",
         "</value></param><param><value><i4>7</i4></value></param></params></methodCall>"},
        {"<methodResponse><params><other></other><param><value>",
         "</value></param></params></methodResponse>"},
        {"<methodResponse><fault><value><struct><member><name>faultCode</name><value><int>4"
         "</int></value></member><member><name>faultString</name><value><string>",
         "</string></value></member></struct></value></fault></methodResponse>"},
        {"<methodResponse><nothing>", "</nothing></methodResponse>"},
    };
    for (const auto& frame : frames) {
        for (const char* value : values) {
            const QByteArray document = QByteArray(frame[0]) + value + frame[1];
            QByteArray throughLibrary = document;
            // The root is the first element starting with <m in all the frames, and the
            // declaration starts with <?, so the comment lands just before the root.
            const qsizetype root = throughLibrary.indexOf("<m");
            throughLibrary.insert(root, "<!---->");
            EXPECT_EQ(ReadBack(document), ReadBack(throughLibrary)) << document.constData();
        }
    }
}

// What the writer must make of a text, one unit at a time.
QByteArray ExpectedXmlText(const QString& text) {
    // Kept slow and simple on purpose of comparison: it looks at one unit and at most its
    // neighbour, and so has no block edges.
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            // Takes both halves of the pair. The index is used first and then raised, so the loop
            // goes on after the low half.
            kept += text.mid(i++, 2);
        } else if (c == 0x0B || c == 0x0C) {
            // XML 1.0 cannot carry a vertical tab or form feed, not even as a character reference,
            // so each becomes a line feed.
            kept += u'\n';
        } else if (c == u'&') {
            kept += QStringLiteral("&amp;");
        } else if (c == u'<') {
            kept += QStringLiteral("&lt;");
        } else if (c == u'>') {
            kept += QStringLiteral("&gt;");
        } else if (c == u'\r') {
            // An XML reader turns a raw carriage return into a line feed; written as a reference
            // it survives.
            kept += QStringLiteral("&#13;");
        } else if ((c >= 0x20 || c == u'\t' || c == u'\n') && !QChar::isSurrogate(c) &&
                   c != 0xFFFE && c != 0xFFFF) {
            // What reaches no branch is dropped: other control characters, lone surrogates, U+FFFE
            // and U+FFFF. U+007F is allowed and stays.
            kept += QChar(c);
        }
    }
    return kept.toUtf8();
}

// The writer takes text eight units at a time, by kinds of block: every
// kind of unit is tried at every place of a block.
TEST(JebXmlRpcType, WritesEveryKindOfUnitAtEveryPlaceOfABlock) {
    // Picked at the limits: U+07FF is the last character of two UTF-8 bytes and U+0800 the first
    // of three. The two lone surrogates may fall side by side in a text and then form a valid
    // pair, which the expected text allows for.
    const QString units[] = {
        QStringLiteral("a"),      QStringLiteral("<"),      QStringLiteral("&"),
        QStringLiteral(">"),      QStringLiteral("\r"),     QStringLiteral("\t"),
        QStringLiteral("\n"),     QString(QChar(0x0B)),     QString(QChar(0x01)),
        QString(QChar(0x7F)),     QStringLiteral("\u00e9"), QStringLiteral("\u07ff"),
        QStringLiteral("\u0800"), QStringLiteral("\u4e2d"), QStringLiteral("\uFFFD"),
        QString(QChar(0xFFFE)),   QString(QChar(0xFFFF)),   QStringLiteral("\U0001F600"),
        QString(QChar(0xD800)),   QString(QChar(0xDC00)),
    };
    // A fixed seed gives the same 3000 texts on every run. The unsigned arithmetic wraps, which is
    // well defined.
    uint32_t seed = 99;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat quickly. Lengths
        // run from 0 to 39 picks, and a pick may be two units long.
        for (int k = 0, n = int((seed >> 16) % 40); k < n; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Mostly plain letters, as text is, so that whole blocks occur.
            const uint32_t pick = (seed >> 16) % (std::size(units) * 2);
            // With 20 kinds the pick runs from 0 to 39, and 20 or more gives a plain b, so about
            // half the text is ordinary.
            text += pick < std::size(units) ? units[pick] : QStringLiteral("b");
        }
        auto call = NewRpcFunction(QStringLiteral("m"));
        call->AddString(text);
        const QByteArray xml = call->GetRequestXML();
        // A failing text is shown as hex, since control characters would not be visible in the
        // output.
        ASSERT_TRUE(xml.contains("<string>" + ExpectedXmlText(text) + "</string>") ||
                    (text.isEmpty() && xml.contains("<string></string>")))
            << text.toUtf8().toHex().constData();
    }
}

// The reader decodes text sixteen bytes at a time: each form is tried at
// every place against a block's edge.
TEST(JebXmlRpcType, TextFormsAreReadAtEveryPlaceOfAValue) {
    struct TCase {
        const char* Xml;
        QString Text;
    };
    // References that name no valid character, such as D800 or a number too large, read as U+FFFD,
    // while zero vanishes. What is no reference stays as written: unknown names, missing digits or
    // semicolon, and the capital X in &#X4e2d;.
    const TCase cases[] = {
        {"&lt;&gt;&amp;&quot;&apos;", QStringLiteral("<>&\"'")},
        {"&amp;amp;", QStringLiteral("&amp;")},
        {"&#13;&#x4E2D;&#X4e2d;", QStringLiteral("\r\u4e2d&#X4e2d;")},
        {"&#x1F600;&#128512;", QStringLiteral("\U0001F600\U0001F600")},
        {"&#xD800;&#x110000;&#99999999999;", QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {"a&#0;b", QStringLiteral("ab")},
        {"&nbsp;&#;&#x;&#12 &am;& x", QStringLiteral("&nbsp;&#;&#x;&#12 &am;& x")},
        {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80",
         QStringLiteral("caf\u00e9 \u4e2d \U0001F600")},
        {"<![CDATA[&lt;\xC3\xA9]]>&lt;", QStringLiteral("&lt;\u00e9<")},
    };
    for (const TCase& c : cases) {
        // Leads of 0 to 19 letters put the form at every offset of a sixteen-byte block and across
        // its end. The letters behind it keep the value from ending there.
        for (int at = 0; at < 20; ++at) {
            const QByteArray lead(at, 'x');
            const QByteArray xml = "<string>" + lead + c.Xml + "yyyyyyyyyyyyyyyyy</string>";
            EXPECT_EQ(ParseText(Response(xml))->AsString(),
                      QString::fromLatin1(lead) + c.Text + QStringLiteral("yyyyyyyyyyyyyyyyy"))
                << c.Xml << " at " << at;
        }
    }
    // Malformed UTF-8 reads as QString::fromUtf8 reads it.
    const QByteArray malformed[] = {
        "\xC3",     "\xC3(",    "\xE4\xB8",    "\xED\xA0\x80", "\xF4\x90\x80\x80",
        "\xC0\xAF", "\xFF\xFE", "\x80\x80\x80"};
    for (const QByteArray& bytes : malformed) {
        for (int at = 0; at < 18; ++at) {
            // A reference follows the bad bytes directly, so a cut sequence such as E4 B8 must not
            // swallow the ampersand after it.
            const QByteArray text = QByteArray(at, 'x') + bytes + "&lt;zzzzzzzzzzzzzzzz";
            // The whole text is decoded by Qt first and its one reference replaced afterwards,
            // which gives the expected reading without the parser.
            EXPECT_EQ(ParseText(Response("<string>" + text + "</string>"))->AsString(),
                      QString::fromUtf8(text).replace(QStringLiteral("&lt;"), QStringLiteral("<")))
                << bytes.toHex().constData() << " at " << at;
        }
    }
}

TEST(JebXmlRpcType, WritesEveryType) {
    auto call = NewRpcFunction(QStringLiteral("m"));
    auto inner = NewRpcArray();
    // These values catch loss of digits and exponents: 1e20 must be written out as a one and
    // twenty zeros.
    inner->AddDouble(0.1);
    inner->AddDouble(1e20);
    inner->AddDouble(45321.347222);
    inner->AddBoolean(true);
    inner->AddDate(EncodeDateTime(2024, 1, 31, 8, 5, 9));
    inner->AddBase64(QStringLiteral("you can't read this!"));
    inner->AddInteger(-7);
    auto st = NewRpcStruct();
    st->AddArray(QStringLiteral("list"), inner.get());
    // The temporary struct is gone after this statement, so the outer struct cannot rely on the
    // caller to keep it alive.
    st->AddStruct(QStringLiteral("empty"), NewRpcStruct().get());
    call->AddStruct(st.get());
    const QByteArray xml = call->GetRequestXML();
    for (const char* written : {"<double>0.1</double>", "<double>100000000000000000000</double>",
                                "<double>45321.347222</double>"})
        EXPECT_TRUE(xml.contains(written)) << written;
    EXPECT_TRUE(xml.contains("<boolean>1</boolean>"));
    // Dates are written with a Z, and the reading below gives back the same clock time.
    EXPECT_TRUE(xml.contains("<dateTime.iso8601>20240131T08:05:09Z</dateTime.iso8601>"));
    EXPECT_TRUE(xml.contains("<base64>eW91IGNhbid0IHJlYWQgdGhpcyE=</base64>"));

    auto back = RoundTrip(call)->AsStruct();
    auto list = back->GetItem(QStringLiteral("list"))->AsArray();
    // Seven items in the order they were added; the indexes below depend on it.
    ASSERT_EQ(list->Count(), 7);
    EXPECT_DOUBLE_EQ(list->GetItem(2)->AsFloat(), 45321.347222);
    EXPECT_TRUE(list->GetItem(3)->AsBoolean());
    EXPECT_EQ(list->GetItem(4)->AsDate(), EncodeDateTime(2024, 1, 31, 8, 5, 9));
    // For a base64 item AsString gives the decoded text.
    EXPECT_EQ(list->GetItem(5)->AsString(), QStringLiteral("you can't read this!"));
    EXPECT_EQ(list->GetItem(6)->AsInteger(), -7);
    EXPECT_EQ(back->GetItem(QStringLiteral("empty"))->AsStruct()->Count(), 0);
}

TEST(JebXmlRpcType, MendsRepliesAndReportsWhatItCannotRead) {
    struct Case {
        const char* name;
        const char* reply;
        const char* faultCode;  // nullptr: a string result
        const char* text;
    };
    // The first three replies cannot be mended and become faults with a code of their own. The
    // others hold a whole value and are read in spite of text before the declaration, a missing
    // declaration or an end cut off inside a closing tag.
    const Case cases[] = {
        {"empty", "  \r\n", "1000", "The xml-rpc server returned a empty response"},
        {"html page", "<html><body>Error 500</body></html>", "1",
         "The address answered with a web page instead of XML-RPC: \"Error 500\""},
        {"no methodResponse", "<?xml version=\"1.0\"?><other><result/></other>", "1002",
         "Invalid xml-rpc document from xml-rpc server"},
        {"text before the declaration",
         "Warning: x\n<?xml version=\"1.0\"?><methodResponse><params><param>"
         "<value><string>ok</string></value></param></params></methodResponse>",
         nullptr, "ok"},
        {"no declaration",
         "<methodResponse><params><param><value>ok</value></param></params></methodResponse>",
         nullptr, "ok"},
        {"cut in the closing tag",
         "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>ok"
         "</string></value></param></params></methodRes",
         nullptr, "ok"},
        {"cut in a string's closing tag",
         "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>ok</stri", nullptr,
         "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ParseText(c.reply);
        // A case without a fault code expects a plain string result.
        if (c.faultCode) {
            ASSERT_TRUE(r->IsError());
            EXPECT_EQ(r->GetFaultCode(), QLatin1String(c.faultCode));
            EXPECT_EQ(r->GetFaultString(), QLatin1String(c.text));
        } else {
            EXPECT_EQ(r->AsString(), QLatin1String(c.text));
        }
    }
    // The struct stands directly under the root, without params, param and value, and is still
    // found.
    auto st = ParseText(
        "<?xml version=\"1.0\"?><methodResponse><struct><member><name>a</name><value>1</value>"
        "</member></struct></methodResponse>");
    EXPECT_EQ(st->AsStruct()->GetItem(QStringLiteral("a"))->AsString(), QStringLiteral("1"));

    // Broken markup in the middle of a reply is not mended but raises, unlike a cut end.
    EXPECT_THROW(ParseText("<?xml version=\"1.0\"?><methodResponse><params><<</methodResponse>"),
                 EJebXmlRpcError);
    EXPECT_THROW(ParseText(Response("<double>abc</double>")), EJebXmlRpcError);
    // A decimal comma is accepted as a point, while the letters above raise.
    EXPECT_DOUBLE_EQ(ParseText(Response("<double>1,5</double>"))->AsFloat(), 1.5);
}

TEST(JebXmlRpcType, ReadsDatesInBothIsoForms) {
    const TDateTime expected = EncodeDateTime(2024, 1, 31, 8, 5, 9);
    // With or without hyphens, colons or a zone of zero, all of these name the same moment.
    for (const char* text : {"20240131T08:05:09", "20240131T08:05:09Z", "2024-01-31T08:05:09",
                             "2024-01-31T08:05:09+00:00", "20240131T080509"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TJebXmlRpcCommon::ISO8601ToDateTime(QLatin1String(text)), expected);
        // The same texts again as typed values, so the parser must accept each form the function
        // does.
        EXPECT_EQ(
            ParseText(Response(QByteArray("<dateTime.iso8601>") + text + "</dateTime.iso8601>"))
                ->AsDate(),
            expected);
    }
    EXPECT_EQ(TJebXmlRpcCommon::ISO8601ToDateTime(QStringLiteral("Tue, 31 Jan 2024 08:05:09 GMT")),
              expected);
    // An unknown month name does not raise; it counts as January, so the result equals the one for
    // Jan.
    EXPECT_EQ(TJebXmlRpcCommon::ISO8601ToDateTime(QStringLiteral("Tue, 31 Foo 2024 08:05:09 GMT")),
              expected);
    // An empty text gives the current time. Dates count in days, so 1.0 / 86400 is one second and
    // the check allows five.
    EXPECT_NEAR(TJebXmlRpcCommon::ISO8601ToDateTime(QString()), Now(), 1.0 / 86400 * 5);
    EXPECT_EQ(TJebXmlRpcCommon::DateTimeToISO8601(expected), QStringLiteral("20240131T08:05:09Z"));
    // Inside a reply, a date that cannot be read raises and is not replaced by the current time.
    EXPECT_THROW(ParseText(Response("<dateTime.iso8601>soon</dateTime.iso8601>")), EJebXmlRpcError);
}

TEST(JebXmlRpcType, TypedAccessAndLookups) {
    auto item = NewRpcResult();
    item->SetInteger(42);
    // An integer may be read as text but not as a boolean, which raises.
    EXPECT_EQ(item->AsString(), QStringLiteral("42"));
    EXPECT_THROW((void)item->AsBoolean(), EJebXmlRpcError);
    // Setting another kind of value replaces the integer. Read as text, an array gives this fixed
    // string, while the float below raises.
    item->SetArray(NewRpcArray().get());
    EXPECT_EQ(item->AsString(), QStringLiteral("xml parse error"));
    item->SetFloat(1);
    try {
        (void)item->AsString();
        FAIL();
    } catch (const EJebXmlRpcError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Item is not a string type"));
        EXPECT_EQ(e.ClassName(), QStringLiteral("EJebXmlRpcError"));
    }
    auto st = NewRpcStruct();
    // Names that differ only in case are both kept, and a lookup finds the one added first.
    st->AddString(QStringLiteral("Title"), QStringLiteral("first"));
    st->AddString(QStringLiteral("title"), QStringLiteral("second"));
    EXPECT_EQ(st->GetItem(QStringLiteral("TITLE"))->AsString(), QStringLiteral("first"));
    try {
        (void)st->GetItem(QStringLiteral("missing"));
        FAIL();
    } catch (const EJebXmlRpcError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Key [missing] not found"));
    }
    // AddFromText is lenient: "yes" is false and "x" is 0, without an error. A type it does not
    // know adds nothing, so the count is 4: Title, title, b and i.
    st->AddFromText(JebRpcBoolean, QStringLiteral("b"), QStringLiteral("yes"));
    st->AddFromText(JebRpcInteger, QStringLiteral("i"), QStringLiteral("x"));
    st->AddFromText(42, QStringLiteral("ignored"), QStringLiteral("1"));
    EXPECT_FALSE(st->GetItem(QStringLiteral("b"))->AsBoolean());
    EXPECT_EQ(st->GetItem(QStringLiteral("i"))->AsInteger(), 0);
    EXPECT_EQ(st->Count(), 4);

    auto empties =
        ParseText(
            Response("<struct><member><name>e</name><value></value></member><member><name>a"
                     "</name><value><array><data><value></value><value>x</value></data></array>"
                     "</value></member></struct>"))
            ->AsStruct();
    EXPECT_EQ(empties->GetItem(QStringLiteral("e"))->AsString(), QString());
    // The empty value is dropped from the array, which leaves one of two, whereas the empty member
    // e above stays in its struct as an empty string.
    EXPECT_EQ(empties->GetItem(QStringLiteral("a"))->AsArray()->Count(), 1);
    // A single space is content once it stands inside a string element.
    EXPECT_EQ(ParseText(Response("<string> </string>"))->AsString(), QStringLiteral(" "));
}

TEST(JebXmlRpcType, Base64FromFilesAndStreams) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.bin"));
    // Steps of 7 pass through all 256 byte values, zero included, so nothing that treats the data
    // as text would go unnoticed.
    QByteArray bytes(1000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what is still buffered; the load below opens the file by its path.
    file.close();

    auto item = NewRpcResult();
    item->LoadBase64FromFile(path);
    EXPECT_TRUE(item->AsBase64Raw().contains(QStringLiteral("\r\n")));
    // The first line holds 76 characters and then breaks with CR LF.
    EXPECT_EQ(item->AsBase64Raw().indexOf(QStringLiteral("\r\n")), 76);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    item->SaveBase64ToStream(out);
    // Decoding has to skip the line breaks to give the same bytes back.
    EXPECT_EQ(out.data(), bytes);

    auto call = NewRpcFunction(QStringLiteral("m"));
    call->AddBase64FromFile(path);
    auto back = RoundTrip(call);
    const QString copy = dir.filePath(QStringLiteral("out.bin"));
    // The way through the XML document must keep the bytes too, not only the direct way above.
    back->SaveBase64ToFile(copy);
    QFile read(copy);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), bytes);
    // A missing file raises; the kind of exception is left open.
    EXPECT_ANY_THROW(item->LoadBase64FromFile(dir.filePath(QStringLiteral("missing"))));
}

}  // namespace

namespace {

TEST(JebXmlRpcType, WritesOnlyWhatXmlCanCarry) {
    // The text read back differs from the one written where characters had to be replaced or
    // dropped.
    struct TCase {
        const char* name;
        QString text;
        QString readBack;
        const char* written;  // must appear in the document, or nullptr
    };
    const TCase cases[] = {
        {"line and page break", QStringLiteral("a\u000Bb\u000Cc"), QStringLiteral("a\nb\nc"),
         "<string>a\nb\nc</string>"},
        {"other controls", QStringLiteral("a\u0001b\u001Fc\u0000d"), QStringLiteral("abcd"),
         "<string>abcd</string>"},
        {"carriage returns", QStringLiteral("a\r\nb\rc"), QStringLiteral("a\r\nb\rc"),
         "<string>a&#13;\nb&#13;c</string>"},
        {"tab and line feed", QStringLiteral("a\tb\nc"), QStringLiteral("a\tb\nc"), nullptr},
        {"non-characters and lone surrogates",
         QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("b") +
             QChar(0xDC00),
         QStringLiteral("ab"), "<string>ab</string>"},
        {"astral characters", QStringLiteral("x\U0001F600y"), QStringLiteral("x\U0001F600y"),
         nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto call = NewRpcFunction(QStringLiteral("m"));
        call->AddString(c.text);
        const QByteArray xml = call->GetRequestXML();
        // A reference to one of these characters is as invalid in XML 1.0 as the character itself.
        EXPECT_FALSE(xml.contains("&#11;") || xml.contains("&#12;") || xml.contains("&#1;"));
        if (c.written) {
            EXPECT_TRUE(xml.contains(c.written)) << xml.toStdString();
        }
        EXPECT_EQ(RoundTrip(call)->AsString(), c.readBack);
    }
}

QByteArray Nested(const char* open, int depth, const char* innermost = "") {
    QByteArray xml = "<?xml version=\"1.0\"?><methodResponse><params><param>";
    // Room for all levels is taken at once, so the tens of thousands of appends do not keep moving
    // the text.
    xml.reserve(xml.size() + depth * int(std::strlen(open)) + 64);
    for (int i = 0; i < depth; ++i)
        xml += open;
    xml += innermost;
    return xml;  // left open, as the hostile replies were
}

TEST(JebXmlRpcType, RefusesRepliesNestedTooDeep) {
    struct TCase {
        const char* name;
        QByteArray reply;
    };
    // Nesting this deep could exhaust the stack of a reader that calls itself for each level, so
    // it has to end in an ordinary exception.
    const TCase cases[] = {
        {"30,000 unclosed arrays", Nested("<value><array><data>", 30000)},
        {"40,000 unclosed structs", Nested("<value><struct><member><name>m</name>", 40000)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)TJebXmlRpcParser::ParseUtf8(c.reply, true);
            ADD_FAILURE() << "no fault";
        } catch (const EJebXmlRpcError& e) {
            // Only part of the message is compared, so the limit itself can change without
            // breaking the test.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("deeper than")))
                << e.Message().toStdString();
        }
    }
    // Ordinary nesting reads as before.
    QByteArray fine = Nested("<value><array><data>", 100, "<value><int>7</int></value>");
    // Nested leaves its elements open, so the hundred levels are closed here, and the param,
    // params and root after them.
    for (int i = 0; i < 100; ++i)
        fine += "</data></array></value>";
    fine += "</param></params></methodResponse>";
    IPtr<IJebRpcResult> value = TJebXmlRpcParser::ParseUtf8(fine, true);
    // Each step goes one array inwards; after a hundred the innermost value is left.
    for (int i = 0; i < 100; ++i)
        value = value->AsArray()->GetItem(0);
    EXPECT_EQ(value->AsInteger(), 7);
}

TEST(JebXmlRpcType, MediaFromAStreamIsEncodedInLines) {
    // The size is no multiple of 3, so the encoding ends in padding, and none of 57, the bytes in
    // a full line, so the last line is shorter.
    QByteArray bytes(1000003, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    auto st = NewRpcStruct();
    st->AddBase64FromStream(QStringLiteral("bits"), stream);
    const QByteArray encoded = st->GetItem(QStringLiteral("bits"))->Base64Bytes();
    const QList<QByteArray> lines = encoded.split('\n');
    // The last line is left out, as it need not be full. Splitting at the line feed leaves the
    // carriage return on each line.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i].size(), 77) << i;  // 76 characters and the CR
    // QByteArray::fromBase64 skips the line breaks by default.
    EXPECT_EQ(QByteArray::fromBase64(encoded), bytes);
}

}  // namespace

namespace {

TEST(JebXmlRpcType, ResponseAndFaultDocumentsReadBack) {
    // Written as a response, the function needs no method name.
    auto answer = NewRpcFunction();
    auto st = NewRpcStruct();
    st->AddString(QStringLiteral("text"), QStringLiteral("a\r\n<b>"));
    // A null struct or array is accepted and reads back as an empty one, not as a missing member.
    st->AddStruct(QStringLiteral("unset"), nullptr);
    st->AddArray(QStringLiteral("none"), nullptr);
    answer->AddStruct(st.get());
    auto back = TJebXmlRpcParser::ParseUtf8(answer->GetResponseXML(), true)->AsStruct();
    EXPECT_EQ(back->GetItem(QStringLiteral("text"))->AsString(), QStringLiteral("a\r\n<b>"));
    EXPECT_EQ(back->GetItem(QStringLiteral("unset"))->AsStruct()->Count(), 0);
    EXPECT_EQ(back->GetItem(QStringLiteral("none"))->AsArray()->Count(), 0);

    // The struct added before is still there, but once a fault is set the response reads back as
    // that fault.
    answer->SetFault(4, QStringLiteral("Too <many> & more"));
    auto fault = TJebXmlRpcParser::ParseUtf8(answer->GetResponseXML(), true);
    ASSERT_TRUE(fault->IsError());
    EXPECT_EQ(fault->GetFaultCode(), QStringLiteral("4"));
    // The fault text needs escaping just as values do.
    EXPECT_EQ(fault->GetFaultString(), QStringLiteral("Too <many> & more"));
}

}  // namespace
