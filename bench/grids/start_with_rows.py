#!/usr/bin/env python3
"""The program's start over a store holding only 10,000 jobs, only 10,000
entries or only 10,000 comments, against the same start over an empty store.

Each user's first start makes the store; isql-fb then fills it. The starts
go in rounds (empty, jobs, entries, comments) so that each ratio is taken
against the empty store's start of the same round; the medians are printed.
Timed to the program's start line, as bench_startup times it, with the
splash's minimum left out.

    start_with_rows.py BUILD/bin [--rows 10000] [--rounds 5]
"""
import argparse
import os
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

START_LINE = b"Tarnwick: started"
LIMIT_S = 180

FILLS = {
    "jobs": """
EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < {rows}) DO BEGIN
    INSERT INTO JEB_VKD_ROTASK_JOB (CVKDNJ_ID, CVKDNJ_TYPE, CVKDNJ_REFERENCE_ID,
      CVKDNJ_DESCRIPTION, CVKDNJ_TARGET_NAME, CVKDNJ_START_TIME, CVKDNJ_STATUS,
      CVKDNJ_ADDTIONAL_INFO, CVKDNJ_FAILED_REASON)
    VALUES (GEN_ID(JEB_VKD_ROTASK_JOB_GEN, 1), 100, 100000 + :i,
      'Entry ' || :i || ' of the grown store', 'My blog',
      CAST(CURRENT_DATE - MOD(:i, 1500) AS TIMESTAMP) + 0.375, 2, '',
      'The blog did not answer.');
    i = i + 1;
  END
END^
""",
    "entries": """
EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
DECLARE grp BIGINT;
BEGIN
  SELECT FIRST 1 CVKDAG_ID FROM JEB_VKD_ARTICLE_GROUP ORDER BY CVKDAG_ID INTO :grp;
  WHILE (i < {rows}) DO BEGIN
    INSERT INTO JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TITLE,
      CVKDAR_ARTICLE_TEXT, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID,
      CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED)
    VALUES (100000 + :i, CURRENT_DATE - MOD(:i, 1500), 'Entry ' || :i || ' of the grown store',
      '<p>Entry ' || :i || ' of the grown store: a paragraph of the entry.</p>', 0,
      'BENCH' || LPAD(100000 + :i, 27, '0'), :grp, CURRENT_DATE - MOD(:i, 1500),
      DATEADD(MOD(:i, 600) MINUTE TO TIME '09:00'));
    i = i + 1;
  END
END^
""",
    "comments": """
EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
DECLARE grp BIGINT;
BEGIN
  SELECT FIRST 1 CVKDAG_ID FROM JEB_VKD_ARTICLE_GROUP ORDER BY CVKDAG_ID INTO :grp;
  INSERT INTO JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TITLE,
    CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID)
  VALUES (100000, CURRENT_DATE, 'The commented entry', 0, 'BENCH' || LPAD(100000, 27, '0'), :grp);
  INSERT INTO JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID)
  VALUES (900001, 'Account', 1);
  INSERT INTO JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID)
  VALUES (900001, 'My blog', 900001);
  INSERT INTO JEB_VKD_POST_PROPERTY (CVKDPP_ID, CVKDPP_POST_ID, CVKDPP_CVKDAR_ID,
    CVKDPP_CVKDBL_ID, CVKDPP_GUID)
  VALUES (900001, '12', 100000, 900001, 'BENCHPOST00000000000000000000001');
  WHILE (i <= {rows}) DO BEGIN
    INSERT INTO JEB_VKD_POST_COMMENT (CVKDPCM_ID, CVKDPCM_COMMENT_ID, CVKDPCM_COMMENT_ID_HASH,
      CVKDPCM_COMMENT_PID_HASH, CVKDPCM_CVKDBL_ID, CVKDPCM_STATUS, CVKDPCM_CVKDPP_ID,
      CVKDPCM_PUBLISH_DATE, CVKDPCM_AUTHOR_NAME, CVKDPCM_AUTHOR_URL, CVKDPCM_CONTENT,
      CVKDPCM_TEXT_CONTENT, CVKDPCM_PERMALINK, CVKDPCM_TASK_STATUS)
    VALUES (900000 + :i, :i, LPAD(:i, 40, '0'), '', 900001, 0, 900001,
      DATEADD(:i MINUTE TO CAST(CURRENT_DATE - 400 AS TIMESTAMP)), 'Reader ' || MOD(:i, 97),
      'http://127.0.0.1/a', 'A comment, number ' || :i || '.', 'A comment, number ' || :i || '.',
      'http://127.0.0.1/p12#c' || :i, 0);
    i = i + 1;
  END
END^
""",
}


class User:
    def __init__(self, root, name):
        self.home = os.path.join(root, name)
        os.makedirs(os.path.join(self.home, "run"), mode=0o700)
        self.store = os.path.join(self.home, "Documents/My Tesmar/Database/Pennolo.JOV")

    def environment(self):
        env = dict(os.environ)
        home = self.home
        env.update(HOME=home, XDG_RUNTIME_DIR=home + "/run", XDG_CONFIG_HOME=home + "/.config",
                   XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                   TMPDIR=home)
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
        env.setdefault("TARNWICK_SPLASH_MS", "0")
        for name in ("TARNWICK_SETTINGS_ROOT", "TARNWICK_DB_PASSWORD", "XDG_DOCUMENTS_DIR",
                     "FIREBIRD_LOCK", "FIREBIRD_TMP"):
            env.pop(name, None)
        return env


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def start_once(program, user, arguments):
    """Wall seconds to the start line and the peak memory then."""
    began = time.monotonic()
    process = subprocess.Popen([program] + arguments, env=user.environment(),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = b""
    while START_LINE not in output and time.monotonic() - began < LIMIT_S:
        ready, _, _ = select.select([process.stdout], [], [], 0.05)
        if ready:
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                break
            output += chunk
    wall = time.monotonic() - began
    if START_LINE not in output:
        process.kill()
        process.wait()
        sys.exit(f"no start line from {program}: {output[-600:].decode(errors='replace')}")
    peak = peak_mib(process.pid)
    process.send_signal(signal.SIGTERM)
    try:
        process.communicate(timeout=LIMIT_S)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
    return wall, peak


def fill(user, kind, rows):
    script = os.path.join(user.home, kind + ".sql")
    with open(script, "w") as out:
        out.write(f"SET TERM ^ ;\n{FILLS[kind].format(rows=rows)}COMMIT^\n")
    env = user.environment()
    done = subprocess.run(["isql-fb", "-q", "-b", "-user", "SYSDBA", "-i", script, user.store],
                          env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"filling the {kind} store: {done.stdout}{done.stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin", help="the build's bin folder")
    parser.add_argument("--rows", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    program = os.path.join(args.bin, "tarnwick")
    kinds = ["empty"] + list(FILLS)
    with tempfile.TemporaryDirectory() as root:
        users = {kind: User(root, kind) for kind in kinds}
        for kind, user in users.items():
            start_once(program, user, [])
            if kind in FILLS:
                fill(user, kind, args.rows)
        walls = {kind: [] for kind in kinds}
        peaks = {kind: [] for kind in kinds}
        for _ in range(args.rounds):
            for kind in kinds:
                wall, peak = start_once(program, users[kind], [users[kind].store])
                walls[kind].append(wall)
                peaks[kind].append(peak)
    print(f"{'store':<10} {'wall ms (median)':>17} {'peak MiB':>9} {'ratio (median)':>15}"
          "  ratios by round")
    for kind in kinds:
        ratios = [w / e for w, e in zip(walls[kind], walls["empty"])]
        print(f"{kind:<10} {statistics.median(walls[kind]) * 1e3:>17.0f} "
              f"{statistics.median(peaks[kind]):>9.1f} {statistics.median(ratios):>15.2f}  "
              + " ".join(f"{r:.2f}" for r in ratios))


if __name__ == "__main__":
    main()
