// The request token of a skey, as the site's pages compute it.
function get_gtk(skey) {
    var hash = 5381;
    for (var i = 0; i < skey.length; ++i)
        hash += (hash << 5) + skey.charCodeAt(i);
    return String(hash & 0x7fffffff);
}
