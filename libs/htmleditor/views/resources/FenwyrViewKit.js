// The WYSIWYG view's document work, beside the engine's kit in the same
// script world. Values go into the document through the DOM, never pasted
// into markup.
(function () {
'use strict';
if (window.__fenwyr)
    return;
const V = {};
window.__fenwyr = V;

function kit() {
    return window.__jeb.internals;
}

function change(fn) {
    return kit().command(fn);
}

function range() {
    return kit().currentRange();
}

// For changes that move the nodes the selection stands in.
function keepingSelection(fn) {
    const s = window.__jeb.selection();
    const result = fn();
    window.__jeb.select(s.start, s.end);
    return result;
}

function textNodes(root) {
    const found = [];
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode())
        found.push(n);
    return found;
}

// Removes the first text occurrence of marker; the point where it stood.
function takeMarker(marker) {
    for (const n of textNodes(document.body)) {
        const at = n.data.indexOf(marker);
        if (at < 0)
            continue;
        n.deleteData(at, marker.length);
        return {node: n, offset: at};
    }
    return null;
}

V.setParagraphSeparator = function (tag) {
    document.execCommand('defaultParagraphSeparator', false, tag);
    return true;
};

V.removeId = function (id) {
    const el = document.getElementById(id);
    if (!el)
        return false;
    el.remove();
    return true;
};

// The caret where the marker stood.
V.caretAtMarker = function (marker) {
    const p = takeMarker(marker);
    if (!p)
        return false;
    const r = document.createRange();
    const parent = p.node.parentNode;
    if (p.node.data === '' && parent.childNodes.length === 1 && parent !== document.body) {
        // An empty block takes no caret without a line break in it.
        p.node.replaceWith(document.createElement('br'));
        r.setStart(parent, 0);
    } else {
        r.setStart(p.node, p.offset);
    }
    r.collapse(true);
    kit().selectRange(r);
    return true;
};

// The selection (or caret) between the markers, which are removed.
V.selectMarkers = function (marker) {
    const a = takeMarker(marker);
    if (!a) {
        if (document.body.innerHTML.indexOf(marker) >= 0)
            document.body.innerHTML = document.body.innerHTML.split(marker).join('');
        return false;
    }
    const r = document.createRange();
    r.setStart(a.node, a.offset);
    r.collapse(true);
    const b = takeMarker(marker);
    if (b)
        r.setEnd(b.node, b.offset);
    kit().selectRange(r);
    return true;
};

V.replaceBody = function (html) {
    return change(() => keepingSelection(() => {
        document.body.innerHTML = window.__jeb.clean(html);
        return true;
    }));
};

// --- Spelling ---------------------------------------------------------------
// The body's text nodes for a check, in document order, without those of
// scripts and style sheets; a change touches only the text of its node.

let spellNodes = [];

V.spellTexts = function () {
    const skipped = (n) => {
        for (let p = n.parentNode; p && p !== document.body; p = p.parentNode) {
            const tag = p.nodeName;
            if (tag === 'SCRIPT' || tag === 'STYLE' || tag === 'NOSCRIPT' || tag === 'XMP')
                return true;
        }
        return false;
    };
    spellNodes = document.body ? textNodes(document.body).filter((n) => !skipped(n)) : [];
    return spellNodes.map((n) => n.data);
};

// Live spelling: the host checks the texts and hands back the misspelt
// words as [node, start, length]; each is drawn as a wavy red line in a
// layer outside the body, so the document itself never changes.
let liveNodes = [];
let liveMarks = [];
let spellLayer = null;
const kWave = 'url("data:image/svg+xml,' + encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3">' +
    '<path d="M0 2.5 L1 0.5 L2 0.5 L3 2.5 L4 2.5" fill="none" stroke="#e00000" ' +
    'stroke-width="1"/></svg>') + '")';

function checkedNodes() {
    const skipped = (n) => {
        for (let p = n.parentNode; p && p !== document.body; p = p.parentNode) {
            const tag = p.nodeName;
            if (tag === 'SCRIPT' || tag === 'STYLE' || tag === 'NOSCRIPT' || tag === 'XMP')
                return true;
        }
        return false;
    };
    return document.body ? textNodes(document.body).filter((n) => !skipped(n)) : [];
}

V.liveSpellTexts = function () {
    liveNodes = checkedNodes();
    return liveNodes.map((n) => n.data);
};

function drawSpelling() {
    if (liveMarks.length === 0) {
        if (spellLayer)
            spellLayer.remove();
        spellLayer = null;
        return [];
    }
    if (!spellLayer || !spellLayer.isConnected) {
        spellLayer = document.createElement('div');
        spellLayer.setAttribute('data-jeb-layer', 'spelling');
        spellLayer.setAttribute('contenteditable', 'false');
        spellLayer.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;' +
                                   'pointer-events:none;z-index:2147483646;';
        document.documentElement.appendChild(spellLayer);
    }
    spellLayer.textContent = '';
    const drawn = [];
    for (const m of liveMarks) {
        if (!m.node.isConnected || m.start + m.length > m.node.length)
            continue;
        const r = document.createRange();
        r.setStart(m.node, m.start);
        r.setEnd(m.node, m.start + m.length);
        const boxes = r.getClientRects();
        for (const b of boxes) {
            const line = document.createElement('div');
            line.style.cssText = 'position:absolute;height:3px;background-repeat:repeat-x;';
            line.style.left = (b.left + window.scrollX) + 'px';
            line.style.top = (b.bottom + window.scrollY - 2) + 'px';
            line.style.width = b.width + 'px';
            line.style.backgroundImage = kWave;
            spellLayer.appendChild(line);
        }
        if (boxes.length > 0)
            drawn.push(m.node.data.substr(m.start, m.length));
    }
    return drawn;
}

// The words drawn.
V.spellMark = function (marks) {
    liveMarks = [];
    for (const m of marks) {
        const node = liveNodes[m[0]];
        if (node)
            liveMarks.push({node: node, start: m[1], length: m[2]});
    }
    return drawSpelling();
};

window.addEventListener('scroll', drawSpelling);
window.addEventListener('resize', drawSpelling);
// The text being typed in moves; its marks wait for the next check.
document.addEventListener('input', () => {
    const at = window.getSelection().anchorNode;
    const before = liveMarks.length;
    liveMarks = liveMarks.filter((m) => m.node !== at && m.node.isConnected);
    if (liveMarks.length !== before || spellLayer)
        drawSpelling();
}, true);

V.spellShow = function (index, start, length) {
    const n = spellNodes[index];
    if (!n || !n.isConnected)
        return false;
    const r = document.createRange();
    r.setStart(n, Math.min(start, n.length));
    r.setEnd(n, Math.min(start + length, n.length));
    kit().selectRange(r);
    const box = r.getBoundingClientRect();
    if (box.top < 0 || box.bottom > window.innerHeight)
        window.scrollBy(0, box.top - window.innerHeight / 3);
    return true;
};

V.spellReplace = function (index, start, length, text) {
    const n = spellNodes[index];
    if (!n || !n.isConnected)
        return false;
    return change(() => {
        n.replaceData(start, length, text);
        return true;
    });
};

V.isEmpty = function () {
    const b = document.body;
    if (!b)
        return true;
    if (b.innerText.replace(/[\r\n]/g, '') !== '')
        return false;
    return !b.querySelector('img, applet, embed, object, iframe, frame, script, table');
};

function pictureOf(r) {
    const k = kit();
    let el = k.control();
    if (!el && r) {
        const p = k.parentOf(r);
        if (p && p.tagName === 'IMG')
            el = p;
    }
    if (!el || el.tagName !== 'IMG')
        return null;
    const a = el.parentElement;
    if (a && a.tagName === 'A' && a.outerHTML.indexOf('></a>') >= 0 &&
        a.outerHTML.indexOf('><img') >= 0)
        return a;
    return el;
}

// The content for the other view: the body without and with the caret
// markers, and the selected HTML. The document is left as it was.
V.exchange = function (marker) {
    const k = kit();
    const body = document.body;
    const result = {html: body.innerHTML, selected: '', marked: body.innerHTML};
    const r = range();
    const picture = pictureOf(r);
    const inserted = [];
    const put = (where, atStart) => {
        const t = document.createTextNode(marker);
        const c = where.cloneRange();
        c.collapse(atStart);
        c.insertNode(t);
        inserted.push(t);
    };
    if (picture) {
        result.selected = picture.outerHTML;
        const around = document.createRange();
        around.selectNode(picture);
        put(around, false);
        put(around, true);
    } else if (r) {
        if (!r.collapsed) {
            result.selected = k.rangeHTML(r);
            put(r, false);
            put(r, true);
        } else {
            put(r, true);
        }
    }
    result.marked = body.innerHTML;
    for (const t of inserted)
        t.remove();
    body.normalize();
    return result;
};

V.elementOuter = function (tag, index) {
    const el = document.getElementsByTagName(tag)[index];
    return el ? el.outerHTML : '';
};

// --- Selection kinds ------------------------------------------------------

const kEmoticonMark = '/lumivo/cache/emoticons/';

function decoded(html) {
    const t = document.createElement('textarea');
    t.innerHTML = html;
    return t.value.toUpperCase();
}

V.selectionKind = function (withControl) {
    const k = kit();
    const c = k.control();
    if (c) {
        if (!withControl)
            return 0;
        if (c.tagName === 'IMG') {
            const src = (c.getAttribute('src') || '').toLowerCase();
            return !c.getAttribute('alt') && src.indexOf(kEmoticonMark) >= 0 ? 5 : 4;
        }
        return c.tagName === 'OBJECT' || c.tagName === 'EMBED' ? 7 : 0;
    }
    const r = range();
    if (!r)
        return 0;
    const parent = k.parentOf(r);
    const tag = parent.tagName;
    const inTable = (t) => t === 'TABLE' || t === 'TR' || t === 'TD';
    if (r.collapsed) {
        if (tag === 'IMG')
            return 4;
        if (inTable(tag) || (parent.parentElement && inTable(parent.parentElement.tagName)))
            return 6;
        return 3;
    }
    if (tag === 'IMG')
        return 4;
    if (inTable(tag))
        return 6;
    if (tag === 'FONT' || tag === 'DIV' || tag === 'A')
        return 2;
    if (tag !== 'BODY' && tag !== 'P')
        return 1;
    const html = decoded(k.rangeHTML(r));
    if (html.indexOf('<IMG') >= 0 || html.indexOf('<TABLE') >= 0)
        return 1;
    return r.toString() !== '' ? 2 : 3;
};

// --- Formatting -----------------------------------------------------------

V.insertTable = function (rows, columns) {
    return change(() => {
        const r = range();
        const parent = r ? kit().parentOf(r) : document.body;
        const table = document.createElement('table');
        table.setAttribute('border', '0');
        table.setAttribute('width', '80%');
        const width = Math.floor(80 / Math.max(1, columns)) + '%';
        for (let i = 0; i < rows; i++) {
            const row = table.insertRow(-1);
            for (let j = 0; j < columns; j++)
                row.insertCell(-1).setAttribute('width', width);
        }
        parent.appendChild(table);
        return true;
    });
};

function cellAt() {
    const k = kit();
    const r = range();
    let el = k.control() || (r ? k.parentOf(r) : null);
    for (; el && el !== document.body; el = el.parentElement) {
        if (el.tagName === 'TD' || el.tagName === 'TH')
            return el;
    }
    return null;
}

V.tableState = function () {
    const cell = cellAt();
    if (!cell)
        return [0, 0, 0];
    const v = {middle: 2, top: 1, bottom: 3}[(cell.getAttribute('valign') || '').toLowerCase()];
    const h = {center: 2, right: 3, left: 1}[(cell.getAttribute('align') || '').toLowerCase()];
    return [15, v || 0, h || 0];
};

V.setCellAlignment = function (vertical, horizontal) {
    const cell = cellAt();
    if (!cell)
        return false;
    return change(() => {
        const set = (name, value) => value ? cell.setAttribute(name, value)
                                           : cell.removeAttribute(name);
        set('valign', ['', 'top', 'middle', 'bottom'][vertical] || '');
        set('align', ['', 'left', 'center', 'right'][horizontal] || '');
        return true;
    });
};

// Tab: the next cell, or the first of the next row; past the last row a
// row like the current one is added.
V.tabInTable = function () {
    const cell = cellAt();
    if (!cell)
        return false;
    return change(() => {
        const row = cell.parentElement;
        const table = row.closest('table');
        let target = row.cells[cell.cellIndex + 1];
        if (!target) {
            let next = table.rows[row.rowIndex + 1];
            if (!next) {
                next = table.insertRow(-1);
                for (const c of Array.from(row.cells)) {
                    const n = next.insertCell(-1);
                    if (c.getAttribute('width'))
                        n.setAttribute('width', c.getAttribute('width'));
                }
            }
            target = next.cells[0];
        }
        const r = document.createRange();
        r.selectNodeContents(target);
        r.collapse(true);
        kit().selectRange(r);
        return true;
    });
};

function activeElement() {
    const k = kit();
    const r = range();
    return k.control() || (r ? k.parentOf(r) : document.body);
}

function closestP(node) {
    let el = node && node.nodeType === Node.ELEMENT_NODE ? node : node && node.parentElement;
    for (; el && el !== document.body; el = el.parentElement) {
        if (el.tagName === 'P')
            return el;
    }
    return null;
}

V.setParagraphColor = function (color) {
    const r = range();
    if (!r)
        return false;
    return change(() => keepingSelection(() => {
        for (let el = activeElement(); el; el = el.parentElement) {
            if (el.tagName === 'P') {
                el.style.backgroundColor = color;
                return true;
            }
            if (el.tagName !== 'BODY')
                continue;
            const all = Array.from(document.body.getElementsByTagName('p'));
            if (!all.length) {
                const p = document.createElement('p');
                p.style.backgroundColor = color;
                while (document.body.firstChild)
                    p.appendChild(document.body.firstChild);
                document.body.appendChild(p);
                return true;
            }
            const first = closestP(r.startContainer);
            const last = closestP(r.endContainer);
            let on = false;
            for (const p of all) {
                if (p === first || (!first && r.intersectsNode(p)))
                    on = true;
                if (on)
                    p.style.backgroundColor = color;
                if (p === last)
                    break;
            }
            return true;
        }
        return false;
    }));
};

const kBlockColor = new Set(['P', 'BODY', 'DIV', 'TH', 'LI', 'TABLE', 'TBODY', 'TD']);

V.setBlockColor = function (color) {
    if (!range())
        return false;
    return change(() => {
        for (let el = activeElement(); el; el = el.parentElement) {
            if (kBlockColor.has(el.tagName)) {
                el.style.backgroundColor = color;
                return true;
            }
        }
        return false;
    });
};

function wrapIn(el, tag) {
    const q = document.createElement(tag);
    el.parentNode.insertBefore(q, el);
    q.appendChild(el);
}

function unwrapFrom(quote, child) {
    // The child leaves the quote; what stood after it stays quoted.
    const after = document.createElement('blockquote');
    while (child.nextSibling)
        after.appendChild(child.nextSibling);
    quote.parentNode.insertBefore(child, quote.nextSibling);
    if (after.firstChild)
        child.parentNode.insertBefore(after, child.nextSibling);
    if (!quote.firstChild)
        quote.remove();
}

V.toggleBlockQuote = function () {
    if (!range())
        return false;
    return change(() => keepingSelection(() => {
        const start = activeElement();
        let target = start;
        let previous = start;
        for (let el = start; el && el !== document.body; el = el.parentElement) {
            if (el.tagName === 'BLOCKQUOTE') {
                if (previous.tagName === 'P' && previous !== el) {
                    unwrapFrom(el, previous);
                } else if (previous === el) {
                    while (el.firstChild)
                        el.parentNode.insertBefore(el.firstChild, el);
                    el.remove();
                } else {
                    unwrapFrom(el, previous);
                }
                return true;
            }
            if (el.tagName === 'P')
                target = el;
            previous = el;
        }
        if (target === document.body) {
            const q = document.createElement('blockquote');
            while (document.body.firstChild)
                q.appendChild(document.body.firstChild);
            document.body.appendChild(q);
        } else {
            wrapIn(target, 'blockquote');
        }
        return true;
    }));
};

V.cleanQuotes = function () {
    for (const q of Array.from(document.getElementsByTagName('blockquote'))) {
        q.removeAttribute('dir');
        q.removeAttribute('style');
    }
    return true;
};

// --- Links ----------------------------------------------------------------

function attributes(el) {
    const list = [];
    for (const a of Array.from(el.attributes))
        list.push([a.name, a.value]);
    return list;
}

function linkAround() {
    const k = kit();
    let el = k.control();
    if (el && el.tagName === 'IMG')
        return el.parentElement && el.parentElement.tagName === 'A' ? el.parentElement : null;
    el = activeElement();
    for (; el && el !== document.body; el = el.parentElement) {
        if (el.tagName === 'A')
            return el;
    }
    return null;
}

V.linkInfo = function () {
    const k = kit();
    const r = range();
    const c = k.control();
    const info = {kind: 0, picture: false, text: '', hasLink: false, href: '', name: '',
                  attributes: [], linkText: ''};
    if (c) {
        info.kind = c.tagName === 'IMG' ? 3 : 0;
        info.picture = c.tagName === 'IMG';
    } else if (r) {
        info.text = r.toString();
        info.kind = info.text ? 2 : 0;
    } else {
        info.kind = 1;
    }
    const a = linkAround();
    if (a) {
        info.hasLink = true;
        info.href = a.getAttribute('href') || '';
        info.name = a.getAttribute('name') || '';
        info.linkText = a.innerText;
        info.attributes = attributes(a);
    }
    return info;
};

function setAttributes(el, list) {
    for (const [name0, value] of list) {
        let name = name0;
        if (name.toLowerCase() === 'class' && el.hasAttribute('classname'))
            name = 'classname';
        if (value === '')
            el.removeAttribute(name);
        else
            el.setAttribute(name, value);
    }
}

V.applyLink = function (list, text) {
    return change(() => {
        const k = kit();
        const c = k.control();
        let a = linkAround();
        if (a) {
            setAttributes(a, list);
            if (!c || c.tagName !== 'IMG')
                a.innerText = text;
            return true;
        }
        a = document.createElement('a');
        setAttributes(a, list);
        if (c && c.tagName === 'IMG') {
            c.parentNode.insertBefore(a, c);
            a.appendChild(c);
            k.selectControl(c);
            return true;
        }
        let r = range();
        if (!r) {
            r = document.createRange();
            r.selectNodeContents(document.body);
            r.collapse(false);
        }
        const selected = r.collapsed ? null : r.extractContents();
        if (text || !selected)
            a.textContent = text;
        else
            a.appendChild(selected);
        r.insertNode(a);
        const after = document.createRange();
        after.setStartAfter(a);
        after.collapse(true);
        k.selectRange(after);
        return true;
    });
};

V.removeLink = function () {
    const a = linkAround();
    if (!a)
        return false;
    return change(() => {
        const k = kit();
        const c = k.control();
        while (a.firstChild)
            a.parentNode.insertBefore(a.firstChild, a);
        a.remove();
        if (c)
            k.selectControl(c);
        return true;
    });
};

// --- Pictures -------------------------------------------------------------

function pictureHere(x, y) {
    const c = kit().control();
    if (c)
        return c;
    if (x >= 0 && y >= 0)
        return document.elementFromPoint(x, y);
    return null;
}

V.pictureInfo = function (x, y) {
    const img = pictureHere(x, y);
    if (!img || img.tagName !== 'IMG')
        return null;
    const loading = !img.complete;
    const a = img.parentElement && img.parentElement.tagName === 'A' ? img.parentElement : null;
    return {loading: loading, src: img.getAttribute('src') || '', url: img.src,
            height: img.height, width: img.width, attributes: attributes(img),
            hasLink: !!a, linkAttributes: a ? attributes(a) : [],
            linkHref: a ? a.getAttribute('href') || '' : '', linkText: a ? a.innerText : ''};
};

V.insertPicture = function (pictureList, linkList, select) {
    return change(() => {
        const k = kit();
        let r = range();
        if (!r) {
            r = document.createRange();
            r.selectNodeContents(document.body);
        }
        r.collapse(false);
        const img = document.createElement('img');
        setAttributes(img, pictureList.filter((p) => p[1] !== ''));
        if (!img.hasAttribute('border'))
            img.setAttribute('border', '0');
        let node = img;
        if (linkList) {
            const a = document.createElement('a');
            setAttributes(a, linkList.filter((p) => p[1] !== ''));
            a.appendChild(img);
            node = a;
        }
        r.insertNode(node);
        if (select) {
            k.selectControl(img);
        } else {
            const after = document.createRange();
            after.setStartAfter(node);
            after.collapse(true);
            k.selectRange(after);
        }
        return true;
    });
};

V.setPictureProperties = function (x, y, pictureList, linkList) {
    const img = pictureHere(x, y);
    if (!img || img.tagName !== 'IMG')
        return false;
    return change(() => {
        const k = kit();
        if (img.getAttribute('style')) {
            const w = img.width || parseInt(img.style.width, 10) || 0;
            const h = img.height || parseInt(img.style.height, 10) || 0;
            img.setAttribute('width', String(w));
            img.setAttribute('height', String(h));
            img.style.removeProperty('width');
            img.style.removeProperty('height');
            if (!img.style.cssText)
                img.removeAttribute('style');
        }
        setAttributes(img, pictureList);
        const a = img.parentElement && img.parentElement.tagName === 'A' ? img.parentElement : null;
        if (!linkList && a) {
            a.parentNode.insertBefore(img, a);
            a.remove();
        } else if (linkList && a) {
            setAttributes(a, linkList);
        } else if (linkList) {
            const link = document.createElement('a');
            setAttributes(link, linkList.filter((p) => p[1] !== ''));
            img.parentNode.insertBefore(link, img);
            link.appendChild(img);
        }
        k.selectControl(img);
        return true;
    });
};

V.insertEmoticon = function (src, alt, width, height, replaceBefore) {
    return change(() => {
        const k = kit();
        let r = range();
        if (!r)
            return false;
        if (replaceBefore > 0) {
            r = r.cloneRange();
            r.collapse(false);
            const sel = window.__jeb.selection();
            const start = Math.max(0, sel.end - replaceBefore);
            r = k.rangeOf(start, sel.end);
        }
        r.deleteContents();
        const img = document.createElement('img');
        img.setAttribute('src', src);
        img.setAttribute('alt', alt);
        if (width >= 0)
            img.setAttribute('width', String(width));
        if (height >= 0)
            img.setAttribute('height', String(height));
        r.insertNode(img);
        const after = document.createRange();
        after.setStartAfter(img);
        after.collapse(true);
        k.selectRange(after);
        return true;
    });
};

// The picture just before the caret, as its address; empty when the
// character before the caret is text.
V.pictureBeforeCaret = function () {
    const r = range();
    if (!r || !r.collapsed || kit().control())
        return '';
    let node = r.startContainer;
    let offset = r.startOffset;
    if (node.nodeType === Node.TEXT_NODE) {
        if (offset > 0)
            return '';
        offset = Array.prototype.indexOf.call(node.parentNode.childNodes, node);
        node = node.parentNode;
    }
    const before = node.childNodes[offset - 1];
    return before && before.tagName === 'IMG' ? before.getAttribute('src') || '' : '';
};

V.replacePictureBeforeCaret = function (text) {
    return change(() => {
        const r = range();
        let node = r.startContainer;
        let offset = r.startOffset;
        if (node.nodeType === Node.TEXT_NODE) {
            offset = Array.prototype.indexOf.call(node.parentNode.childNodes, node);
            node = node.parentNode;
        }
        const img = node.childNodes[offset - 1];
        const t = document.createTextNode(text);
        img.replaceWith(t);
        const caret = document.createRange();
        caret.setStart(t, text.length);
        caret.collapse(true);
        kit().selectRange(caret);
        return true;
    });
};

// --- Text -----------------------------------------------------------------

V.insertFormatted = function (text, size, name, color, wrappers) {
    return change(() => {
        const k = kit();
        let r = range();
        if (!r) {
            r = document.createRange();
            r.selectNodeContents(document.body);
        }
        r.collapse(false);
        const font = document.createElement('font');
        font.style.fontSize = size + 'pt';
        font.style.fontFamily = name;
        font.style.fontStyle = 'normal';
        font.style.color = color;
        font.textContent = text;
        let outer = font;
        for (const tag of wrappers) {
            const w = document.createElement(tag);
            w.appendChild(outer);
            outer = w;
        }
        r.insertNode(outer);
        const after = document.createRange();
        after.setStartAfter(outer);
        after.collapse(true);
        k.selectRange(after);
        return true;
    });
};

// --- Media ----------------------------------------------------------------

V.liftEmbeds = function () {
    for (const o of Array.from(document.getElementsByTagName('object'))) {
        const embed = o.querySelector('embed');
        if (embed)
            o.replaceWith(embed);
    }
    return true;
};

V.activateMedia = function (flag) {
    const all = Array.from(document.getElementsByTagName('embed'));
    let active = null;
    for (let i = all.length - 1; i >= 0; i--) {
        if (all[i].getAttribute('flagid') !== flag && !active)
            active = all[i];
        all[i].removeAttribute('flagid');
    }
    if (!active)
        active = all[0];
    if (!active)
        return -1;
    active.setAttribute('tabindex', '-1');
    active.focus();
    return all.indexOf(active);
};

V.activeMediaIndex = function () {
    return Array.from(document.getElementsByTagName('embed')).indexOf(document.activeElement);
};

V.selectedHTML = function () {
    const k = kit();
    const c = k.control();
    if (c)
        return {html: c.outerHTML, ok: true};
    const r = range();
    if (!r)
        return {html: '', ok: true};
    const tag = k.parentOf(r).tagName;
    return {html: k.rangeHTML(r), ok: tag !== 'TABLE' && tag !== 'TR'};
};

// --- Bookmarks ------------------------------------------------------------

function anchorNamed(name) {
    for (const a of Array.from(document.getElementsByTagName('a'))) {
        if (a.getAttribute('name') === name)
            return a;
    }
    return null;
}

V.bookmarkAtCaret = function () {
    for (let el = activeElement(); el && el !== document.body; el = el.parentElement) {
        if (el.tagName === 'A' && el.getAttribute('classtype') === 'bookmark')
            return el.getAttribute('name') || '';
    }
    const r = range();
    if (r && r.collapsed && r.startContainer.nodeType === Node.ELEMENT_NODE) {
        const before = r.startContainer.childNodes[r.startOffset - 1];
        if (before && before.tagName === 'A' && before.getAttribute('classtype') === 'bookmark')
            return before.getAttribute('name') || '';
    }
    return null;
};

V.insertBookmark = function (name) {
    return change(() => {
        let r = range();
        if (!r) {
            r = document.createRange();
            r.selectNodeContents(document.body);
        }
        r.collapse(false);
        const a = document.createElement('a');
        a.setAttribute('classtype', 'bookmark');
        a.setAttribute('name', name);
        r.insertNode(a);
        const after = document.createRange();
        after.setStartAfter(a);
        after.collapse(true);
        kit().selectRange(after);
        return true;
    });
};

V.renameBookmark = function (from, to) {
    const a = anchorNamed(from);
    return a ? change(() => (a.setAttribute('name', to), true)) : false;
};

V.deleteBookmark = function (name) {
    const a = anchorNamed(name);
    return a ? change(() => (a.remove(), true)) : false;
};

V.goToBookmark = function (name) {
    const a = anchorNamed(name);
    if (!a)
        return false;
    const r = document.createRange();
    r.selectNode(a);
    kit().selectRange(r);
    a.scrollIntoView();
    return true;
};

V.bookmarks = function () {
    return Array.from(document.getElementsByTagName('a'))
        .filter((a) => a.hasAttribute('name'))
        .map((a) => a.getAttribute('name'));
};

// --- Intro flag -----------------------------------------------------------

function introFlag() {
    return document.getElementById('introflagshow') || document.getElementById('introflaghide');
}

V.hasIntroFlag = () => !!introFlag();

V.removeIntroFlag = function () {
    const f = introFlag();
    return f ? change(() => (f.remove(), true)) : false;
};

V.toggleIntroFlag = function (src) {
    const f = introFlag();
    if (!f)
        return false;
    return change(() => {
        if (f.id !== 'introflagshow') {
            f.id = 'introflagshow';
            f.setAttribute('src', src);
            return true;
        }
        f.id = 'introflaghide';
        f.setAttribute('src', '');
        return false;
    });
};

V.selectIntro = function () {
    const f = introFlag();
    if (!f)
        return false;
    const r = document.createRange();
    r.setStart(document.body, 0);
    r.setEndBefore(f);
    kit().selectRange(r);
    return true;
};

// --- Pictures for a snapshot ----------------------------------------------

V.replaceEmbeds = function (html) {
    for (const e of Array.from(document.getElementsByTagName('embed')))
        e.outerHTML = html;
    return true;
};

V.pictures = function () {
    return Array.from(document.getElementsByTagName('img')).map((img) => {
        let inList = false;
        for (let el = img.parentElement; el; el = el.parentElement) {
            if (el.tagName === 'LI')
                inList = true;
        }
        const html = img.outerHTML;
        const number = (key) => {
            const m = new RegExp(key + '="?(\\d+)', 'i').exec(html);
            return m ? +m[1] : 0;
        };
        let w = 0;
        let h = 0;
        if (/width=/i.test(html) && /height=/i.test(html)) {
            w = number('width');
            h = number('height');
        }
        if (!w) {
            w = img.width;
            h = img.height;
        }
        if (!w) {
            w = parseInt(img.style.width, 10) || 0;
            h = parseInt(img.style.height, 10) || 0;
        }
        return {src: img.getAttribute('src') || '', url: img.src, width: w, height: h,
                inList: inList};
    });
};

V.fitPicture = function (index, width, height, setSize, center, breakBefore) {
    const img = document.getElementsByTagName('img')[index];
    if (!img)
        return false;
    if (setSize) {
        img.setAttribute('width', String(width));
        img.setAttribute('height', String(height));
    }
    if (center)
        img.setAttribute('align', 'center');
    if (breakBefore)
        img.insertAdjacentHTML('beforebegin', '<br />');
    return true;
};
})();
