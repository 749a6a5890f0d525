// The editing kit: runs in its own script world beside the page, so page
// scripts can be off while editing still works. Positions are offsets into
// the document's text in which a block boundary or a line break counts one
// character.
(function () {
'use strict';
if (window.__jeb)
    return;
const K = {};
window.__jeb = K;

let bridge = null;
let editing = false;
let linksNeedCtrl = true;
let control = null;
let overlay = null;
let drag = null;
let undoStack = [];
let redoStack = [];
let typing = false;
let dirty = false;
let statePending = false;

const kUndoLimit = 200;
const BLOCKS = new Set(['ADDRESS', 'ARTICLE', 'ASIDE', 'BLOCKQUOTE', 'CAPTION', 'CENTER', 'DD',
    'DIV', 'DL', 'DT', 'FIGCAPTION', 'FIGURE', 'FOOTER', 'FORM', 'H1', 'H2', 'H3', 'H4', 'H5',
    'H6', 'HEADER', 'HR', 'LI', 'MAIN', 'NAV', 'OL', 'P', 'PRE', 'SECTION', 'TABLE', 'TBODY',
    'TD', 'TFOOT', 'TH', 'THEAD', 'TR', 'UL']);
const SKIP = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT', 'TEMPLATE']);

function send(type, data) {
    if (bridge)
        bridge.event(type, data || {});
}

// --- Text model -----------------------------------------------------------

function segments() {
    const segs = [];
    let total = 0;
    let lastBreak = true;
    const pushBreak = (node, before) => {
        if (lastBreak)
            return;
        segs.push({node: node, start: total, len: 1, brk: true, before: before});
        total += 1;
        lastBreak = true;
    };
    const walk = (node) => {
        for (let child = node.firstChild; child; child = child.nextSibling) {
            if (child.nodeType === Node.TEXT_NODE) {
                if (child.data.length === 0)
                    continue;
                segs.push({node: child, start: total, len: child.data.length, brk: false});
                total += child.data.length;
                lastBreak = /[\r\n]$/.test(child.data);
            } else if (child.nodeType === Node.ELEMENT_NODE) {
                if (SKIP.has(child.tagName) || child === overlay)
                    continue;
                if (child.tagName === 'BR') {
                    lastBreak = false;
                    pushBreak(child, true);
                    continue;
                }
                const block = BLOCKS.has(child.tagName);
                if (block)
                    pushBreak(child, true);
                walk(child);
                if (block)
                    pushBreak(child, false);
            }
        }
    };
    if (document.body)
        walk(document.body);
    return {segs: segs, total: total};
}

function linearText(model) {
    let text = '';
    for (const s of model.segs)
        text += s.brk ? '\n' : s.node.data;
    return text;
}

// A boundary point for an offset; preferEnd keeps it in the text before a
// boundary rather than after it.
function pointAt(model, offset, preferEnd) {
    const segs = model.segs;
    if (segs.length === 0)
        return {node: document.body, offset: 0};
    let candidate = null;
    for (const s of segs) {
        if (s.brk) {
            if (offset === s.start && s.node.tagName === 'BR' && !candidate)
                return {node: s.node.parentNode, offset: indexOf(s.node)};
            continue;
        }
        if (offset >= s.start && offset <= s.start + s.len) {
            const p = {node: s.node, offset: offset - s.start};
            if (preferEnd)
                return p;
            if (offset < s.start + s.len)
                return p;
            candidate = p;
        } else if (offset < s.start) {
            return candidate || {node: s.node, offset: 0};
        }
    }
    if (candidate)
        return candidate;
    const last = segs[segs.length - 1];
    if (last.brk)
        return {node: document.body, offset: document.body.childNodes.length};
    return {node: last.node, offset: last.len};
}

function indexOf(node) {
    let i = 0;
    for (let n = node.parentNode.firstChild; n && n !== node; n = n.nextSibling)
        i++;
    return i;
}

function offsetOf(model, container, offset) {
    for (const s of model.segs)
        if (!s.brk && s.node === container)
            return s.start + Math.min(offset, s.len);
    const probe = document.createRange();
    try {
        probe.setStart(container, offset);
    } catch (e) {
        return 0;
    }
    for (const s of model.segs) {
        const r = document.createRange();
        if (s.brk && !s.before)
            r.setStartAfter(s.node.lastChild || s.node);
        else if (s.brk)
            r.setStartBefore(s.node);
        else
            r.setStart(s.node, 0);
        if (probe.compareBoundaryPoints(Range.START_TO_START, r) <= 0)
            return s.start;
    }
    return model.total;
}

function currentRange() {
    const sel = window.getSelection();
    if (!sel || sel.rangeCount === 0)
        return null;
    const r = sel.getRangeAt(0);
    if (!document.body || !document.body.contains(r.commonAncestorContainer))
        return null;
    return r;
}

function rangeOf(start, end) {
    const model = segments();
    const a = pointAt(model, Math.max(0, start), false);
    const b = pointAt(model, Math.max(start, end), true);
    const r = document.createRange();
    r.setStart(a.node, a.offset);
    r.setEnd(b.node, b.offset);
    return r;
}

function selectRange(r) {
    const sel = window.getSelection();
    sel.removeAllRanges();
    sel.addRange(r);
}

K.select = function (start, end) {
    clearControl();
    selectRange(rangeOf(start, end));
    return true;
};

K.selection = function () {
    const model = segments();
    const r = currentRange();
    if (control)
        return {type: 'Control', start: 0, end: 0, text: '', tag: control.tagName};
    if (!r)
        return {type: 'None', start: 0, end: 0, text: '', tag: ''};
    const start = offsetOf(model, r.startContainer, r.startOffset);
    const end = offsetOf(model, r.endContainer, r.endOffset);
    const text = linearText(model).substring(start, end);
    return {type: r.collapsed ? 'None' : 'Text', start: start, end: end, text: text,
            tag: parentOf(r).tagName};
};

K.text = function () {
    return linearText(segments());
};

K.innerText = function () {
    return document.body ? document.body.innerText : '';
};

function parentOf(r) {
    let n = r.commonAncestorContainer;
    if (n.nodeType !== Node.ELEMENT_NODE)
        n = n.parentElement;
    return n || document.body;
}

function rangeHTML(r) {
    const div = document.createElement('div');
    div.appendChild(r.cloneContents());
    return div.innerHTML;
}

// --- Search ---------------------------------------------------------------

const wordChar = /[\p{L}\p{N}_]/u;

function isWholeWord(text, at, len) {
    const before = at > 0 ? text.charAt(at - 1) : '';
    const after = at + len < text.length ? text.charAt(at + len) : '';
    return !(before && wordChar.test(before)) && !(after && wordChar.test(after));
}

// count > 0 searches forward from start, count < 0 backward up to end,
// 0 within start..end.
K.find = function (needle, start, end, count, wholeWord, matchCase) {
    const model = segments();
    const text = linearText(model);
    const hay = matchCase ? text : text.toLowerCase();
    const what = matchCase ? needle : needle.toLowerCase();
    const len = what.length;
    if (len === 0)
        return null;
    let lo = 0;
    let hi = text.length;
    if (count > 0)
        lo = Math.max(0, start);
    else if (count < 0)
        hi = Math.min(text.length, end);
    else {
        lo = Math.max(0, start);
        hi = Math.min(text.length, end);
    }
    let at = -1;
    if (count >= 0) {
        for (let i = hay.indexOf(what, lo); i >= 0 && i + len <= hi; i = hay.indexOf(what, i + 1))
            if (!wholeWord || isWholeWord(text, i, len)) {
                at = i;
                break;
            }
    } else {
        for (let i = hay.lastIndexOf(what, hi - len); i >= lo; i = hay.lastIndexOf(what, i - 1)) {
            if (!wholeWord || isWholeWord(text, i, len)) {
                at = i;
                break;
            }
            if (i === 0)
                break;
        }
    }
    if (at < 0)
        return null;
    const r = rangeOf(at, at + len);
    clearControl();
    selectRange(r);
    const node = r.startContainer.nodeType === Node.ELEMENT_NODE ? r.startContainer
                                                                  : r.startContainer.parentElement;
    if (node && node.scrollIntoView)
        node.scrollIntoView({block: 'nearest'});
    return [at, at + len];
};

// --- Clean-up of pasted and inserted HTML ---------------------------------

const kAddressAttributes = ['href', 'src', 'action', 'formaction', 'xlink:href', 'data',
                            'background', 'lowsrc', 'dynsrc', 'poster', 'srcdoc'];

function isScriptAddress(value) {
    // Browsers ignore control characters and spaces inside the scheme.
    const bare = String(value).replace(/[\u0000-\u0020\u007f]/g, '').toLowerCase();
    return bare.startsWith('javascript:');
}

function cleanTree(root) {
    for (const s of Array.from(root.querySelectorAll('script')))
        s.remove();
    for (const el of Array.from(root.querySelectorAll('*'))) {
        for (const a of Array.from(el.attributes)) {
            const name = a.name.toLowerCase();
            if (name.startsWith('on') ||
                (kAddressAttributes.includes(name) && isScriptAddress(a.value)))
                el.removeAttribute(a.name);
        }
        if (el.tagName === 'TEMPLATE')
            cleanTree(el.content);
    }
}

K.clean = function (html) {
    // An inert document: nothing in it loads or runs while it is cleaned.
    const doc = document.implementation.createHTMLDocument('');
    const holder = doc.createElement('div');
    holder.innerHTML = html;
    cleanTree(holder);
    return holder.innerHTML;
};

// --- Undo as snapshots ----------------------------------------------------

function snapshot() {
    const s = K.selection();
    return {html: document.body ? document.body.innerHTML : '', start: s.start, end: s.end};
}

function snap() {
    const s = snapshot();
    const top = undoStack[undoStack.length - 1];
    if (!top || top.html !== s.html) {
        undoStack.push(s);
        if (undoStack.length > kUndoLimit)
            undoStack.shift();
    }
    redoStack = [];
}

function restore(s) {
    clearControl();
    document.body.innerHTML = s.html;
    try {
        selectRange(rangeOf(s.start, s.end));
    } catch (e) {
    }
    dirty = true;
}

K.undo = function () {
    typing = false;
    const current = snapshot();
    while (undoStack.length) {
        const s = undoStack.pop();
        if (s.html !== current.html) {
            redoStack.push(current);
            restore(s);
            send('input', {});
            return true;
        }
    }
    return false;
};

K.redo = function () {
    typing = false;
    if (!redoStack.length)
        return false;
    undoStack.push(snapshot());
    restore(redoStack.pop());
    send('input', {});
    return true;
};

// Every command is one undo step.
function command(fn) {
    typing = false;
    snap();
    const before = document.body.innerHTML;
    const result = fn();
    if (document.body.innerHTML !== before) {
        dirty = true;
        send('input', {});
    }
    return result;
}

// withoutId: an element to take out again; quiet: no answer (the caller
// reads the document once it takes it as the baseline).
K.setBody = function (html, withoutId, quiet) {
    clearControl();
    document.body.innerHTML = html;
    if (withoutId) {
        const el = document.getElementById(withoutId);
        if (el)
            el.remove();
    }
    undoStack = [];
    redoStack = [];
    dirty = false;
    // The state waits until the page is idle (the selection's move reports
    // nothing before): asking for it now would lay out the whole new body
    // before the caller gets its answer.
    if (window.requestIdleCallback) {
        statePending = true;
        requestIdleCallback(() => {
            statePending = false;
            pushState();
        }, {timeout: 1000});
    } else {
        pushState();
    }
    return quiet ? true : document.body.innerHTML;
};

K.bodyHTML = function () {
    return document.body ? document.body.innerHTML : '';
};

K.documentHTML = function () {
    return document.documentElement ? withoutOverlay(document.documentElement.outerHTML) : '';
};

// Without what the views draw over the page (the picture handles, the
// spelling marks).
function withoutOverlay(html) {
    if (overlay)
        html = html.replace(overlay.outerHTML, '');
    for (const layer of document.querySelectorAll('[data-jeb-layer]'))
        html = html.replace(layer.outerHTML, '');
    return html;
}

K.isDirty = () => dirty;
K.clearDirty = function () {
    dirty = false;
    return true;
};

// --- Format state ---------------------------------------------------------

function queryState(name) {
    try {
        return document.queryCommandState(name);
    } catch (e) {
        return false;
    }
}

function queryValue(name) {
    try {
        return String(document.queryCommandValue(name));
    } catch (e) {
        return '';
    }
}

function queryEnabled(name) {
    try {
        return document.queryCommandEnabled(name);
    } catch (e) {
        return false;
    }
}

// rgb(r, g, b) as a Windows colour value: blue, green, red from the top.
function colorValue(text) {
    const m = /rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(text);
    if (!m)
        return -1;
    return (+m[1]) | (+m[2] << 8) | (+m[3] << 16);
}

function elementInfo(el) {
    if (!el)
        return {tag: '', attributes: {}, styleText: '', styleFontSize: '', styleFontFamily: '',
                styleColor: ''};
    const attributes = {};
    for (const a of Array.from(el.attributes || []))
        attributes[a.name.toLowerCase()] = a.value;
    const style = el.style || {};
    return {tag: el.tagName, attributes: attributes, styleText: style.cssText || '',
            styleFontSize: style.fontSize || '', styleFontFamily: style.fontFamily || '',
            styleColor: style.color || ''};
}

K.state = function () {
    const r = currentRange();
    const sel = K.selection();
    const parent = control ? control : (r ? parentOf(r) : null);
    return {
        bold: queryState('bold'), italic: queryState('italic'),
        underline: queryState('underline'), strikeThrough: queryState('strikeThrough'),
        superscript: queryState('superscript'), subscript: queryState('subscript'),
        justifyLeft: queryState('justifyLeft'), justifyCenter: queryState('justifyCenter'),
        justifyRight: queryState('justifyRight'), justifyFull: queryState('justifyFull'),
        unorderedList: queryState('insertUnorderedList'),
        orderedList: queryState('insertOrderedList'),
        fontSize: queryValue('fontSize'), fontName: queryValue('fontName').replace(/["']/g, ''),
        foreColor: colorValue(queryValue('foreColor')),
        fontSizeEnabled: queryEnabled('fontSize'), fontNameEnabled: queryEnabled('fontName'),
        foreColorEnabled: queryEnabled('foreColor'), pasteEnabled: editing,
        selectionType: sel.type, selectionStart: sel.start, selectionEnd: sel.end,
        selectionText: sel.text, selectionHTML: r && !r.collapsed ? rangeHTML(r) : '',
        hasTextRange: !!r && !control, element: elementInfo(parent),
        canUndo: undoStack.length > 0, canRedo: redoStack.length > 0, dirty: dirty,
    };
};

function pushState() {
    if (statePending)
        return;
    statePending = true;
    setTimeout(() => {
        statePending = false;
        send('state', {state: K.state()});
    }, 0);
}

// --- Commands -------------------------------------------------------------

function blocksOf(r) {
    const found = [];
    let el = parentOf(r);
    while (el && el !== document.body && !BLOCKS.has(el.tagName))
        el = el.parentElement;
    if (el && el !== document.body)
        found.push(el);
    return found;
}

K.exec = function (name, value) {
    return command(() => {
        document.execCommand('styleWithCSS', false, false);
        if (name === 'JustifyNone') {
            const r = currentRange();
            if (!r)
                return false;
            for (const b of blocksOf(r)) {
                b.removeAttribute('align');
                b.style.textAlign = '';
                if (!b.getAttribute('style'))
                    b.removeAttribute('style');
            }
            return true;
        }
        const done = document.execCommand(name, false, value === undefined ? null : value);
        if (/^insert(un)?orderedlist$/i.test(name))
            liftListsOutOfParagraphs();
        return done;
    });
};

// A list may not stand inside a paragraph; the browser's list commands
// leave it there.
function liftListsOutOfParagraphs() {
    for (const list of Array.from(document.body.querySelectorAll('p > ul, p > ol'))) {
        const p = list.parentElement;
        if (p.childNodes.length === 1)
            p.replaceWith(list);
    }
}

K.setEditing = function (on, needCtrl) {
    editing = !!on;
    linksNeedCtrl = !!needCtrl;
    if (document.body)
        document.body.contentEditable = editing ? 'true' : 'inherit';
    return editing;
};

K.setLinksNeedCtrl = function (on) {
    linksNeedCtrl = !!on;
    return true;
};

// Inserted through the DOM rather than the browser's insertHTML, which
// splits paragraphs around some fragments; undo is the kit's own anyway.
function insertAt(r, html) {
    r.deleteContents();
    const fragment = r.createContextualFragment(html);
    const last = fragment.lastChild;
    r.insertNode(fragment);
    const caret = document.createRange();
    if (last)
        caret.setStartAfter(last);
    else
        caret.setStart(r.startContainer, r.startOffset);
    caret.collapse(true);
    selectRange(caret);
    document.body.normalize();
}

K.pasteHTML = function (html, keepSelection) {
    return command(() => {
        let r = currentRange();
        if (!r)
            r = bodyEnd();
        if (!keepSelection)
            r.collapse(false);
        insertAt(r, K.clean(html));
        return true;
    });
};

K.appendBody = function (html) {
    return command(() => {
        insertAt(bodyEnd(), K.clean(html));
        return true;
    });
};

function bodyEnd() {
    const r = document.createRange();
    r.selectNodeContents(document.body);
    r.collapse(false);
    return r;
}

K.setSelectionText = function (text) {
    return command(() => {
        const r = currentRange();
        if (!r)
            return false;
        selectRange(r);
        document.execCommand('insertText', false, text);
        return true;
    });
};

function pasteOverAndSelect(r, html, plainLength) {
    const start = K.selection().start;
    insertAt(r, html);
    K.select(start, start + plainLength);
}

K.changeCase = function (upper) {
    return command(() => {
        const r = currentRange();
        if (!r || r.collapsed)
            return false;
        const html = rangeHTML(r);
        const changed = upper ? html.toUpperCase().replace(/&NBSP;/g, '&nbsp;')
                              : html.toLowerCase();
        pasteOverAndSelect(r, changed, r.toString().length);
        return true;
    });
};

K.wrapSelection = function (before, after) {
    return command(() => {
        const r = currentRange();
        if (!r)
            return false;
        const plain = r.toString().length;
        pasteOverAndSelect(r, K.clean(before + rangeHTML(r) + after), plain);
        return true;
    });
};

K.setFontSize = function (size) {
    return command(() => {
        const r = currentRange();
        if (!r)
            return false;
        document.execCommand('styleWithCSS', false, false);
        const parent = parentOf(r);
        if (parent.tagName === 'FONT' && r.toString() === parent.textContent) {
            parent.setAttribute('size', String(size));
            return true;
        }
        document.execCommand('fontSize', false, String(size));
        return true;
    });
};

K.clearFontSize = function () {
    return command(() => {
        const r = currentRange();
        if (!r)
            return false;
        const parent = parentOf(r);
        if (parent.tagName === 'FONT')
            parent.removeAttribute('size');
        return true;
    });
};

K.clearParentColor = function () {
    const r = currentRange();
    if (!r)
        return false;
    const parent = parentOf(r);
    if (parent.tagName === 'FONT')
        parent.setAttribute('color', '');
    else if (parent.tagName === 'BODY')
        parent.style.color = '';
    return true;
};

K.setCellAlign = function (value) {
    const el = selectedElement();
    if (!el || el.tagName !== 'TD')
        return false;
    return command(() => {
        el.setAttribute('align', value);
        return true;
    });
};

function selectedElement() {
    if (control)
        return control;
    const r = currentRange();
    return r ? parentOf(r) : document.activeElement;
}

K.insertHTML = function (html, asListItem, keepSelection) {
    return command(() => {
        let r = currentRange();
        if (!r)
            r = bodyEnd();
        if (!keepSelection)
            r.collapse(false);
        const clean = K.clean(html);
        const parent = parentOf(r);
        if (!asListItem) {
            insertAt(r, clean);
            return true;
        }
        if (!parent || !['LI', 'UL', 'OL'].includes(parent.tagName)) {
            insertAt(r, '<br />' + clean);
            return true;
        }
        let item = parent.tagName === 'LI' ? parent : null;
        const list = item ? item.parentElement : parent;
        if (!item || item.innerText.trim() !== '') {
            const li = document.createElement('li');
            if (item)
                list.insertBefore(li, item.nextSibling);
            else
                list.appendChild(li);
            item = li;
        }
        item.innerHTML = clean;
        const caret = document.createRange();
        caret.selectNodeContents(item);
        caret.collapse(false);
        selectRange(caret);
        return true;
    });
};

K.insertMarkingExisting = function (html, tag, replace, clearSel, value, name) {
    return command(() => {
        const r = currentRange();
        if (!r)
            return false;
        const parent = parentOf(r);
        const existing = parent.getElementsByTagName(tag);
        for (let i = existing.length - 1; i >= 0; i--)
            existing[i].setAttribute(name, value);
        if (!replace)
            r.collapse(false);
        else if (clearSel)
            r.deleteContents();
        insertAt(r, K.clean(html));
        return true;
    });
};

// Plain text into a list item: one item per line, the item's text before and
// after the caret kept at the start of the first and the end of the last.
K.pasteTextIntoListItem = function (escaped) {
    const r = currentRange();
    if (!r || parentOf(r).tagName !== 'LI')
        return false;
    return command(() => {
        let item = parentOf(r);
        const list = item.parentElement;
        insertAt(r, escaped);
        let html = item.innerHTML;
        item.innerText = '';
        const brk = /<br\s*\/?>/i;
        for (;;) {
            if (item.innerText !== '') {
                const li = document.createElement('li');
                list.insertBefore(li, item.nextSibling);
                item = li;
            }
            const m = brk.exec(html);
            if (!m)
                break;
            item.innerHTML = html.substring(0, m.index);
            html = html.substring(m.index + m[0].length);
        }
        item.innerHTML = html;
        const caret = document.createRange();
        caret.selectNodeContents(item);
        caret.collapse(false);
        selectRange(caret);
        return true;
    });
};

// Addresses of pictures and links after a paste; every element is visited.
K.addresses = function () {
    const out = [];
    document.querySelectorAll('img').forEach((el, i) =>
        out.push({kind: 'img', index: i, value: el.getAttribute('src') || ''}));
    document.querySelectorAll('a').forEach((el, i) =>
        out.push({kind: 'a', index: i, value: el.getAttribute('href') || ''}));
    return out;
};

K.setAddresses = function (changes) {
    const imgs = document.querySelectorAll('img');
    const links = document.querySelectorAll('a');
    for (const c of changes) {
        const el = c.kind === 'img' ? imgs[c.index] : links[c.index];
        if (el && !isScriptAddress(c.value))
            el.setAttribute(c.kind === 'img' ? 'src' : 'href', c.value);
    }
    return true;
};

K.insertPicture = function (src) {
    return command(() => {
        let r = currentRange();
        if (!r)
            r = bodyEnd();
        const img = document.createElement('img');
        img.setAttribute('src', src);
        r.deleteContents();
        r.insertNode(img);
        selectControl(img);
        return true;
    });
};

K.setPictureAtPoint = function (x, y, src) {
    const el = document.elementFromPoint(x, y);
    if (!el || el.tagName !== 'IMG')
        return false;
    return command(() => {
        el.setAttribute('src', src);
        selectControl(el);
        return true;
    });
};

K.unselect = function () {
    clearControl();
    const sel = window.getSelection();
    if (sel.rangeCount)
        sel.collapseToEnd();
    return true;
};

K.countInSelection = function (needle) {
    const r = currentRange();
    if (!r)
        return 0;
    const html = rangeHTML(r);
    let n = 0;
    for (let i = html.indexOf(needle); i >= 0; i = html.indexOf(needle, i + needle.length))
        n++;
    return n;
};

K.countTag = function (tag) {
    return document.getElementsByTagName(tag).length;
};

K.caret = function () {
    const r = currentRange();
    if (!r)
        return [0, 0];
    const c = r.cloneRange();
    c.collapse(false);
    let rect = c.getClientRects()[0];
    if (!rect) {
        const el = parentOf(c);
        rect = el.getBoundingClientRect();
    }
    return [Math.round(rect.left), Math.round(rect.top)];
};

K.textBeforeCaret = function (count) {
    const s = K.selection();
    const start = Math.max(0, s.end - count);
    K.select(start, s.end);
    return K.text().substring(start, s.end);
};

K.wordAtCaret = function () {
    const s = K.selection();
    const text = K.text();
    let start = s.end;
    while (start > 0 && wordChar.test(text.charAt(start - 1)))
        start--;
    K.select(start, s.end);
    return text.substring(start, s.end);
};

K.expandToLine = function () {
    const s = K.selection();
    const text = K.text();
    let start = s.start;
    let end = s.end;
    while (start > 0 && text.charAt(start - 1) !== '\n')
        start--;
    while (end < text.length && text.charAt(end) !== '\n')
        end++;
    K.select(start, end);
    return true;
};

K.attachStyle = function (css) {
    const style = document.createElement('style');
    style.textContent = css;
    (document.head || document.documentElement).appendChild(style);
    return true;
};

K.scrollHeight = function () {
    window.scrollTo(0, 0);
    document.body.setAttribute('scroll', 'no');
    return document.documentElement.scrollHeight;
};

K.showOverlay = function (on) {
    if (overlay)
        overlay.style.display = on ? '' : 'none';
    return true;
};

// --- Tables ---------------------------------------------------------------

function tableAt(index) {
    return document.getElementsByTagName('table')[index] || null;
}

K.tableAtSelection = function () {
    let el = selectedElement();
    let row = -1;
    let cell = -1;
    for (; el && el !== document.documentElement; el = el.parentElement) {
        if (el.tagName === 'TR' && row < 0)
            row = el.rowIndex;
        if ((el.tagName === 'TD' || el.tagName === 'TH') && cell < 0)
            cell = el.cellIndex;
        if (el.tagName === 'TABLE') {
            const all = Array.from(document.getElementsByTagName('table'));
            return {table: all.indexOf(el), row: row, cell: cell};
        }
    }
    return {table: -1, row: -1, cell: -1};
};

const kCopied = ['rowSpan', 'colSpan', 'align', 'vAlign', 'bgColor', 'noWrap', 'borderColor',
                 'borderColorDark', 'height'];

function copyCell(from, to, withWidth) {
    for (const name of kCopied) {
        const attr = name.toLowerCase();
        if (from.hasAttribute(attr))
            to.setAttribute(attr, from.getAttribute(attr));
    }
    const background = from.getAttribute('background');
    if (background)
        to.setAttribute('background', background);
    if (withWidth && from.hasAttribute('width'))
        to.setAttribute('width', from.getAttribute('width'));
}

function halvePercent(width) {
    const m = /^(\d+)%$/.exec(width || '');
    if (!m)
        return width;
    const half = Math.trunc(+m[1] / 2);
    return half === 0 ? width : half + '%';
}

K.insertColumn = function (t, refIndex, width, index) {
    const table = tableAt(t);
    if (!table)
        return false;
    return command(() => {
        for (const row of Array.from(table.rows)) {
            const at = Math.min(index, row.cells.length);
            let cell = row.insertCell(at);
            const neighbour = refIndex >= 0 ? row.cells[refIndex >= at ? refIndex + 1 : refIndex]
                                            : null;
            if (neighbour) {
                if (neighbour.tagName !== 'TD') {
                    const header = document.createElement(neighbour.tagName);
                    row.replaceChild(header, cell);
                    cell = header;
                }
                copyCell(neighbour, cell, false);
                const w = neighbour.getAttribute('width');
                if (w) {
                    const half = halvePercent(w);
                    neighbour.setAttribute('width', half);
                    cell.setAttribute('width', half);
                }
            } else if (width) {
                cell.setAttribute('width', String(width));
            }
        }
        return true;
    });
};

K.insertRow = function (t, index, above) {
    const table = tableAt(t);
    if (!table)
        return false;
    const source = table.rows[above ? index : index - 1];
    if (!source)
        return false;
    return command(() => {
        const row = table.insertRow(index);
        for (const c of Array.from(source.cells)) {
            const cell = row.insertCell(-1);
            copyCell(c, cell, true);
        }
        return true;
    });
};

K.splitCell = function (t, r, c) {
    const table = tableAt(t);
    const row = table && table.rows[r];
    const cell = row && row.cells[c];
    if (!cell)
        return false;
    return command(() => {
        let column = 0;
        for (let i = 0; i <= c; i++)
            column += row.cells[i].colSpan;
        const hasWidth = cell.hasAttribute('width');
        const width = parseInt(cell.getAttribute('width') || '0', 10) || 0;
        const span = cell.colSpan;
        const added = row.insertCell(c + 1);
        added.textContent = ' ';
        if (span === 1) {
            if (hasWidth) {
                cell.setAttribute('width', String(width - Math.trunc(width / 2)));
                added.setAttribute('width', String(Math.trunc(width / 2)));
            }
            for (const other of Array.from(table.rows)) {
                if (other === row)
                    continue;
                let total = 0;
                for (const oc of Array.from(other.cells)) {
                    total += oc.colSpan;
                    if (total >= column) {
                        oc.colSpan += 1;
                        break;
                    }
                }
            }
        } else {
            cell.colSpan = span - 1;
            if (hasWidth) {
                cell.setAttribute('width', String(width - Math.trunc(width / span)));
                added.setAttribute('width', String(Math.trunc(width / span)));
            }
        }
        return true;
    });
};

K.mergeRight = function (t, r, c) {
    const table = tableAt(t);
    const row = table && table.rows[r];
    if (!row || !row.cells[c] || !row.cells[c + 1])
        return false;
    return command(() => {
        row.deleteCell(c + 1);
        row.cells[c].colSpan += 1;
        return true;
    });
};

K.deleteColumn = function (t, index) {
    const table = tableAt(t);
    if (!table)
        return false;
    return command(() => {
        for (const row of Array.from(table.rows))
            if (index < row.cells.length)
                row.deleteCell(index);
        return true;
    });
};

K.deleteRow = function (t, index) {
    const table = tableAt(t);
    if (!table || !table.rows[index])
        return false;
    return command(() => {
        table.deleteRow(index);
        return true;
    });
};

K.deleteCell = function (t, r, c) {
    const table = tableAt(t);
    const row = table && table.rows[r];
    if (!row || !row.cells[c])
        return false;
    return command(() => {
        row.deleteCell(c);
        return true;
    });
};

// --- Control selection with outline and handles ---------------------------

const kHandles = [
    {id: 1, name: 'n', x: 0.5, y: 0}, {id: 2, name: 's', x: 0.5, y: 1},
    {id: 3, name: 'w', x: 0, y: 0.5}, {id: 4, name: 'e', x: 1, y: 0.5},
    {id: 5, name: 'nw', x: 0, y: 0}, {id: 6, name: 'ne', x: 1, y: 0},
    {id: 7, name: 'sw', x: 0, y: 1}, {id: 8, name: 'se', x: 1, y: 1},
];

function cssLength(text, fallback) {
    const n = parseInt(String(text).replace(/px/i, ''), 10);
    return isNaN(n) ? fallback : n;
}

// Corner handles keep a picture's proportions; a rectangle of no size snaps
// back to the picture's own size.
function snapRect(img, handle, w, h) {
    let W = cssLength(img.getAttribute('width') || img.width, 0);
    let H = cssLength(img.getAttribute('height') || img.height, 0);
    if (img.style.cssText && img.style.height) {
        W = cssLength(img.style.width, W);
        H = cssLength(img.style.height, H);
        img.style.height = '';
        img.style.width = '';
        if (!img.style.cssText)
            img.removeAttribute('style');
    }
    if (handle < 5 || handle > 8)
        return {w: w, h: h};
    if (w <= 0 || h <= 0)
        return {w: W, h: H};
    if (W && H) {
        if (w * H < h * W)
            h = Math.round(w / W * H);
        else
            w = Math.round(h / H * W);
    }
    return {w: w, h: h};
}

K.resizeControl = function (handle, w, h) {
    if (!control || control.tagName !== 'IMG')
        return null;
    return command(() => {
        const size = snapRect(control, handle, w, h);
        control.setAttribute('width', String(Math.max(1, size.w)));
        control.setAttribute('height', String(Math.max(1, size.h)));
        drawOverlay();
        return [size.w, size.h];
    });
};

function selectControl(el) {
    control = el;
    const sel = window.getSelection();
    sel.removeAllRanges();
    // The caret after the picture; the outline shows it selected, without
    // the browser's tint over it.
    const r = document.createRange();
    r.setStartAfter(el);
    r.collapse(true);
    sel.addRange(r);
    drawOverlay();
    send('selectionchange', {});
}

function clearControl() {
    control = null;
    if (overlay) {
        overlay.remove();
        overlay = null;
    }
}

K.selectPicture = function (index) {
    const img = document.getElementsByTagName('img')[index];
    if (!img)
        return false;
    selectControl(img);
    return true;
};

function drawOverlay() {
    if (!control)
        return;
    if (!overlay) {
        overlay = document.createElement('div');
        overlay.setAttribute('contenteditable', 'false');
        overlay.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;z-index:2147483647;';
        document.documentElement.appendChild(overlay);
    }
    const rect = control.getBoundingClientRect();
    const left = rect.left + window.scrollX;
    const top = rect.top + window.scrollY;
    let html = '<div style="position:absolute;box-sizing:border-box;border:1px solid #000;' +
               'outline:1px dashed #fff;pointer-events:none;left:' + left + 'px;top:' + top +
               'px;width:' + rect.width + 'px;height:' + rect.height + 'px"></div>';
    for (const h of kHandles) {
        const x = left + rect.width * h.x - 3;
        const y = top + rect.height * h.y - 3;
        html += '<div data-handle="' + h.id + '" style="position:absolute;width:7px;height:7px;' +
                'box-sizing:border-box;background:#fff;border:1px solid #000;cursor:' + h.name +
                '-resize;left:' + x + 'px;top:' + y + 'px"></div>';
    }
    overlay.innerHTML = html;
}

function startDrag(e, handle) {
    const rect = control.getBoundingClientRect();
    drag = {handle: handle, x: e.clientX, y: e.clientY, w: rect.width, h: rect.height};
    e.preventDefault();
    e.stopPropagation();
}

function moveDrag(e) {
    const h = kHandles.find(k => k.id === drag.handle);
    const dx = e.clientX - drag.x;
    const dy = e.clientY - drag.y;
    let w = drag.w + (h.x === 1 ? dx : h.x === 0 ? -dx : 0);
    let hh = drag.h + (h.y === 1 ? dy : h.y === 0 ? -dy : 0);
    const size = snapRect(control, drag.handle, Math.round(w), Math.round(hh));
    control.setAttribute('width', String(Math.max(1, size.w)));
    control.setAttribute('height', String(Math.max(1, size.h)));
    drawOverlay();
}

// --- Events ---------------------------------------------------------------

function keyInfo(e) {
    return {keyCode: e.keyCode || 0, alt: e.altKey, ctrl: e.ctrlKey, shift: e.shiftKey,
            button: e.button === undefined ? 0 : e.button, x: e.clientX === undefined ? -1 : e.clientX,
            y: e.clientY === undefined ? -1 : e.clientY,
            tag: e.target && e.target.tagName ? e.target.tagName : ''};
}

function linkOf(node) {
    for (let n = node; n && n.nodeType === Node.ELEMENT_NODE; n = n.parentElement)
        if (n.tagName === 'A')
            return n;
    return null;
}

function install() {
    document.addEventListener('keydown', (e) => {
        if (!editing)
            return;
        const info = keyInfo(e);
        if (e.ctrlKey && !e.altKey && (e.keyCode === 86)) {
            e.preventDefault();
            send('paste', {});
            return;
        }
        if (e.ctrlKey && (e.keyCode === 90 || e.keyCode === 89)) {
            e.preventDefault();
            if (e.keyCode === 89 || e.shiftKey)
                K.redo();
            else
                K.undo();
            pushState();
            return;
        }
        if (control && (e.keyCode === 46 || e.keyCode === 8)) {
            e.preventDefault();
            command(() => {
                const el = control;
                clearControl();
                el.remove();
            });
            pushState();
            send('keydown', info);
            return;
        }
        if (control)
            clearControl();
        if (e.keyCode < 48 && e.keyCode !== 32)
            typing = false;
        send('keydown', info);
    }, true);
    document.addEventListener('keypress', (e) => {
        if (editing)
            send('keypress', {keyCode: e.charCode || e.keyCode || 0});
    }, true);
    document.addEventListener('beforeinput', (e) => {
        if (!editing)
            return;
        if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
            e.preventDefault();
            if (e.inputType === 'historyUndo')
                K.undo();
            else
                K.redo();
            return;
        }
        if (e.inputType === 'insertFromPaste' || e.inputType === 'insertFromDrop') {
            return;
        }
        if (!typing) {
            snap();
            typing = true;
        }
        if (e.data === ' ')
            typing = false;
    }, true);
    document.addEventListener('input', () => {
        if (!editing)
            return;
        dirty = true;
        send('input', {});
        pushState();
    }, true);
    document.addEventListener('paste', (e) => {
        if (!editing)
            return;
        e.preventDefault();
        send('paste', {});
    }, true);
    document.addEventListener('mousedown', (e) => {
        if (!editing)
            return;
        const handle = e.target && e.target.getAttribute ? e.target.getAttribute('data-handle')
                                                        : null;
        if (handle && control) {
            typing = false;
            snap();
            startDrag(e, +handle);
            return;
        }
        typing = false;
        if (e.target && e.target.tagName === 'IMG' && document.body.contains(e.target)) {
            e.preventDefault();
            selectControl(e.target);
        } else {
            clearControl();
        }
        send('mousedown', keyInfo(e));
    }, true);
    document.addEventListener('mousemove', (e) => {
        if (drag) {
            moveDrag(e);
            e.preventDefault();
        }
    }, true);
    document.addEventListener('mouseup', (e) => {
        if (drag) {
            drag = null;
            dirty = true;
            send('input', {});
        }
        if (!editing)
            return;
        send('mouseup', keyInfo(e));
        pushState();
    }, true);
    document.addEventListener('click', (e) => {
        if (!editing)
            return;
        const a = linkOf(e.target);
        if (a) {
            // The editing document never leaves for a link.
            e.preventDefault();
            const href = a.getAttribute('href') || '';
            if (href && e.button === 0 && (!linksNeedCtrl || e.ctrlKey))
                send('openlink', {href: a.href || href});
        }
        send('click', keyInfo(e));
    }, true);
    document.addEventListener('mouseover', (e) => {
        if (!editing)
            return;
        const a = linkOf(e.target);
        if (a && a.getAttribute('href'))
            send('linkhover', {href: a.getAttribute('href')});
        else if (!e.target || e.target.tagName !== 'IMG')
            send('leavelink', {});
    }, true);
    document.addEventListener('selectionchange', () => {
        if (editing)
            pushState();
    });
    window.addEventListener('scroll', drawOverlay);
    window.addEventListener('resize', drawOverlay);
}

// For the views' own document work, so it shares the undo steps, the
// control selection and the dirty flag with the kit.
K.internals = {command: command, currentRange: currentRange, selectRange: selectRange,
               rangeOf: rangeOf, parentOf: parentOf, rangeHTML: rangeHTML,
               selectControl: selectControl, clearControl: clearControl,
               control: () => control, pushState: pushState};

install();

if (typeof QWebChannel !== 'undefined' && typeof qt !== 'undefined' && qt.webChannelTransport) {
    new QWebChannel(qt.webChannelTransport, (channel) => {
        bridge = channel.objects.host;
        send('ready', {});
    });
}
})();
