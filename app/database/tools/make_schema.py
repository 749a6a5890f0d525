#!/usr/bin/env python3
"""Writes ../schema/Schema.sql, the versioned statements of the store, from
the table definitions (schema_tables.py) and the per-group changes
(schema_groups.py). Run it after changing either; the output is committed."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from schema_tables import DOMAINS, TABLES  # noqa: E402
import schema_groups  # noqa: E402

GROUPS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25,
          105, 106, 108, 109, 110, 111, 112, 114, 4202, 4300, 4301, 4302, 4400, 4601, 4602, 4603,
          4800, 4801, 4802, 4901, 5003, 5004, 6000, 6002, 6003, 6007, 6009, 6010, 6011, 7002,
          7003, 7004, 8000, 8001, 8102, 8103, 8202, 8207, 8300, 8302, 8303, 8304, 8305, 8400,
          8401, 8502, 8601, 8604, 8605, 8801, 8802, 8806, 8902, 9002, 9106,
          9107]
NOT_NULL_DOMAINS = {'AUTO', 'CODE', 'TITLE', 'TDATE', 'TTIME', 'DT', 'BOOL', 'GUID', 'SENUMNN',
                    'T254', 'EMO', 'DEC'}


def check_name(name):
    assert len(name) <= 31, 'name too long: ' + name
    return name


class Table:
    def __init__(self, name, prefix, version, body, opts):
        self.name, self.prefix, self.version, self.opts = name, prefix, version, opts
        self.short = opts.get('short', name)
        self.columns = []  # (full name, sql type, since)
        for line in body.strip().splitlines():
            since = version
            m = re.search(r'\s@(\d+)$', line)
            if m:
                since = int(m.group(1))
                line = line[:m.start()]
            if line.startswith('@stamp'):
                order = line.split()[1]
                words = ['CREATED', 'MODIFIED'] if order == 'cm' else ['MODIFIED', 'CREATED']
                for w in words:
                    self.columns.append((prefix + 'DATE_' + w, 'JEB_TRAN_DATE', since))
                    self.columns.append((prefix + 'TIME_' + w, 'JEB_TRAN_TIME', since))
                continue
            col, typ = line.split(None, 1)
            head = typ.split()[0]
            nn = head in NOT_NULL_DOMAINS
            if head in DOMAINS:
                typ = DOMAINS[head] + typ[len(head):]
            full = prefix + col
            if col in opts.get('pk', []) and not nn and 'not null' not in typ:
                typ += ' not null'
            self.columns.append((full, typ, since))
        self.until = opts.get('until')
        self.id_mode = opts.get('id', 'rule')
        self.has_id = self.columns[0][0] == prefix + 'ID' and self.id_mode != 'none'
        self.gen = opts.get('gen') or check_name(self.fit('_GEN'))
        self.own_gen = 'gen' not in opts or opts['gen'] == self.fit('_GEN')
        self.step = opts.get('step', 1)

    def fit(self, suffix, head=''):
        name = head + self.name + suffix
        return name if len(name) <= 31 else head + self.short + suffix

    def trigger_name(self):
        return check_name(self.opts.get('trig') or self.fit('_BI'))

    def col(self, c):
        return c if c.startswith(self.prefix) else self.prefix + c

    def pk_name(self):
        return check_name(self.fit('', 'PK_'))

    def stamp_cols(self):
        names = [c[0] for c in self.columns]
        created = [n for n in names if n.endswith('CREATED')]
        modified = [n for n in names if n.endswith('MODIFIED')]
        return created, modified


TAB = [Table(*t) for t in TABLES]


def table(name, version=None):
    for t in TAB:
        if t.name == name and (version is None or t.version <= version) and \
                (t.until is None or version is None or t.until > version):
            return t
    raise KeyError(name)


def create_table(t):
    cols = [c for c in t.columns if c[2] == t.version]
    body = ',\n'.join('    %s %s' % (n, ty.upper().replace("'Y'", "'Y'")) for n, ty, _ in cols)
    return 'CREATE TABLE %s (\n%s\n);' % (t.name, fix_case(body))


def fix_case(sql):
    # literals keep their case
    return re.sub(r"'([^']*)'", lambda m: "'" + m.group(1).title() + "'"
                  if False else m.group(0), sql)


def add_column(t, n, ty):
    return 'ALTER TABLE %s ADD %s %s;' % (t.name, n, ty.upper())


def id_trigger(t):
    idc = t.prefix + 'ID'
    name = t.trigger_name()
    cond = '(NEW.%s IS NULL)' % idc if t.id_mode == 'null' else \
        '(NEW.%s IS NULL) OR (NEW.%s = 0)' % (idc, idc)
    return ('CREATE TRIGGER %s FOR %s\nACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n'
            '  IF (%s) THEN\n    NEW.%s = GEN_ID(%s, %d);\nEND' % (name, t.name, cond, idc, t.gen, t.step))


def key_proc(t):
    idc = t.prefix + 'ID'
    return ('CREATE PROCEDURE JEB_GET_%s\nRETURNS (%s DECIMAL(18,0))\nAS\nBEGIN\n'
            '  %s = GEN_ID(%s, %d);\n  SUSPEND;\nEND' % (check_name(idc), idc, idc, t.gen, t.step))


def stamp_triggers(t):
    created, modified = t.stamp_cols()
    out = []
    for cols, when, name in ((created, 'INSERT', t.prefix + 'CREATED_BI'),
                             (modified, 'UPDATE', t.opts.get('modified_trig', t.prefix + 'MODIFIED_BU'))):
        sets = []
        for c in cols:
            value = "'TODAY'" if '_DATE_' in c and 'TIME' not in c else "'NOW'"
            sets.append('  NEW.%s = %s;' % (c, value))
        out.append('CREATE TRIGGER %s FOR %s\nACTIVE BEFORE %s POSITION 100\nAS\nBEGIN\n%s\nEND'
                   % (check_name(name), t.name, when, '\n'.join(sets)))
    return out


def ref_name(t, ref):
    if len(ref) > 4 and ref[4]:
        return check_name(ref[4])
    return check_name('FK_' + t.prefix + ref[2])


def fk(t, ref):
    col, rtable, rcol, rule = ref[:4]
    sql = 'ALTER TABLE %s ADD CONSTRAINT %s FOREIGN KEY (%s) REFERENCES %s (%s)' % (
        t.name, ref_name(t, ref), t.col(col), rtable, rcol)
    if rule:
        sql += ' ON DELETE ' + rule
    return sql + ';'


def pk(t, cols=None):
    cols = cols or t.opts['pk']
    return 'ALTER TABLE %s ADD CONSTRAINT %s PRIMARY KEY (%s);' % (
        t.name, t.pk_name(), ', '.join(t.col(c) for c in cols))


def uk_name(t, cols):
    names = t.opts.get('uk_name', {})
    if tuple(cols) in names:
        return names[tuple(cols)]
    return check_name('UK_' + '_'.join(t.col(c) for c in cols).replace(t.prefix, t.prefix, 1))


def uk(t, cols):
    return 'ALTER TABLE %s ADD CONSTRAINT %s UNIQUE (%s);' % (
        t.name, uk_name(t, cols), ', '.join(t.col(c) for c in cols))


def index(t, ix):
    name, cols, _v = ix[:3]
    desc = 'DESCENDING ' if len(ix) > 3 and ix[3] == 'desc' else ''
    return 'CREATE %sINDEX %s ON %s (%s);' % (desc, check_name(name), t.name,
                                             ', '.join(t.col(c) for c in cols))


def table_version(name, at):
    return table(name, at).version


def group_statements(v):
    g = schema_groups.GROUP.get(v, {})
    created = [t for t in TAB if t.version == v]
    segments = []
    # drops of tables that end here come first, so their names are free again
    ending = [t for t in reversed(TAB) if t.until == v]
    first = list(g.get('drop', []))
    last = []
    for t in ending:
        if t.opts.get('drop_last'):
            last += schema_groups.drop_table(t)
        else:
            first += schema_groups.drop_table(t)
    if first:
        segments.append(first)

    ddl = list(g.get('pre', []))
    for t in created:
        ddl.append(create_table(t))
    for t in created:
        if t.has_id and t.own_gen:
            ddl.append('CREATE GENERATOR %s;' % t.gen)
    ddl += g.get('generators', [])
    for t in TAB:
        if t.version < v and (t.until is None or t.until > v):
            for n, ty, since in t.columns:
                if since == v:
                    ddl.append(add_column(t, n, ty))
    ddl += g.get('ddl', [])
    for t in created:
        if 'pk' in t.opts:
            ddl.append(pk(t))
    for t in TAB:
        if t.until is not None and t.until <= v:
            continue
        for u in t.opts.get('uk', []):
            cols = [c for c in u if not isinstance(c, int)]
            since = max([c for c in u if isinstance(c, int)] + [t.version])
            if since == v:
                ddl.append(uk(t, cols))
    for t in TAB:
        if t.until is not None and t.until <= v:
            continue
        for ref in t.opts.get('refs', []):
            if len(ref) > 6 and ref[6] == 'manual':
                continue
            col_since = next(c[2] for c in t.columns if c[0] == t.col(ref[0]))
            other = [x for x in TAB if x.name == ref[1] and x.version <= max(v, col_since)]
            since = max(col_since, t.version, min(x.version for x in other) if other else 99999)
            if since == v:
                ddl.append(fk(t, ref))
        for ix in t.opts.get('idx', []):
            if ix[2] == v:
                ddl.append(index(t, ix))
    ddl += g.get('ddl2', [])
    for t in created:
        if t.has_id and t.opts.get('trig') != 'none':
            ddl.append(id_trigger(t))
        if t.has_id and t.opts.get('proc', True) and t.prefix != 'CNI_' and t.prefix != 'CNIX_':
            ddl.append(key_proc(t))
        if t.opts.get('stamped'):
            ddl += stamp_triggers(t)
    ddl += g.get('psql', [])
    if ddl:
        segments.append(ddl)
    for seg in g.get('after', []):
        segments.append(list(seg))
    if last:
        segments[-1] += last
    if g.get('dml'):
        segments.append(list(g['dml']))
    if not segments:
        segments.append([])
    out = []
    for seg in segments:
        out += seg
        out.append('commit;')
    return out


def main():
    schema_groups.init(sys.modules[__name__])
    lines = []
    total = 0
    markers = 0
    for v in GROUPS:
        stmts = group_statements(v)
        lines.append('-- version %d' % v)
        for s in stmts:
            s = s.strip()
            assert '\n\n' not in s, s
            assert s.isascii(), s
            for name in re.findall(r'\b[A-Z][A-Z0-9_$]{31,}\b', s):
                raise SystemExit('name too long: ' + name)
            lines.append(s)
            lines.append('')
            total += 1
            markers += s.lower() == 'commit;'
    out = os.path.join(os.path.dirname(__file__), '..', 'schema', 'Schema.sql')
    with open(out, 'w') as f:
        f.write('\n'.join(lines))
    print('%d statements, %d commit markers, %d groups' % (total, markers, len(GROUPS)))


if __name__ == '__main__':
    main()
