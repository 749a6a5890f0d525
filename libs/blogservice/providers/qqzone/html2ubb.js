// A post's HTML as the site's UBB, the replacements in order.
function htmltoubb(html) {
    var t = html;
    t = t.replace(/<br[^>]*>/gi, "\n");
    t = t.replace(/<p(\s[^>]*)?\/>/gi, "\n");
    t = t.replace(/\son\w{3,16}\s*=\s*("[^"]*"|'[^']*')/gi, "");
    t = t.replace(/<hr[^>]*>/gi, "[hr]");
    t = t.replace(/<(\/?)(sub|sup|u|strike|b|i|pre)(\s[^>]*)?>/gi,
                  function (m, slash, name) { return "[" + slash + name.toLowerCase() + "]"; });
    t = t.replace(/<(\/?)strong(\s[^>]*)?>/gi, "[$1b]");
    t = t.replace(/<(\/?)em(\s[^>]*)?>/gi, "[$1i]");
    t = t.replace(/<(\/?)blockquote(\s[^>]*)?>/gi, "[$1blockquote]");
    t = t.replace(/<img[^>]*\ssmile\s*=\s*["']?(\d+)["']?[^>]*>/gi, "[s:$1]");
    t = t.replace(/<img[^>]*\ssrc\s*=\s*["']?([^"'\s>]+)["']?[^>]*>/gi, "[img]$1[/img]");
    t = t.replace(/<a[^>]*\shref\s*=\s*["']?([^"'\s>]+)["']?[^>]*>([\s\S]*?)<\/a>/gi,
                  "[url=$1]$2[/url]");
    t = t.replace(/<[^>]*>/g, "");
    t = t.replace(/&amp;/g, "&").replace(/&lt;/g, "<").replace(/&gt;/g, ">");
    return t;
}
