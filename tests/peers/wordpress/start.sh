#!/bin/bash
# Starts a throw-away WordPress on 127.0.0.1: its own MariaDB (own datadir,
# socket and loopback port) and PHP's built-in server. Writes the peer's
# address, accounts and process ids to the state file given as $1. Several
# peers may run at once, each with its own state file.
# WP_TIMEZONE (default UTC) is the blog's time zone, e.g. Europe/Berlin.
set -euo pipefail

STATE=${1:?usage: start.sh STATE_FILE}
WP_SRC=${WORDPRESS_SOURCE:-/usr/share/wordpress}
HERE=$(cd "$(dirname "$0")" && pwd)

# Missing packages fail here, before anything is started.
missing=()
for tool in mariadbd mariadb mariadb-install-db php; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ -f "$WP_SRC/wp-settings.php" ] || missing+=("WordPress in $WP_SRC")
if command -v php >/dev/null 2>&1; then
    php -r 'exit(extension_loaded("mysqli") && extension_loaded("xml") ? 0 : 1);' || missing+=("php-mysql or php-xml")
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "wordpress peer: missing ${missing[*]}; install: apt-get install -y wordpress mariadb-server php-cli php-mysql php-xml" >&2
    exit 1
fi

if [ -f "$STATE" ]; then
    "$HERE/stop.sh" "$STATE" || true
fi

DATA=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-wordpress.XXXXXX")
LOG="$DATA/start.log"
mkdir -p "$(dirname "$STATE")"
# Written early so that stop.sh can clean up after a failed start.
echo "WP_DATA_DIR=$DATA" >"$STATE"

trap 'fail "a start step failed (line $LINENO)"' ERR

fail() {
    echo "wordpress peer: $*" >&2
    [ -f "$LOG" ] && tail -n 30 "$LOG" >&2
    "$HERE/stop.sh" "$STATE" >/dev/null 2>&1 || true
    exit 1
}

# A port only closed could go to a server of a test running beside this one
# before ours binds it, seconds later. One connection closed from the server's
# side first leaves it in TIME_WAIT for a minute: bind(0) passes it by, and
# MariaDB and PHP, which bind with SO_REUSEADDR, still take it.
free_port() {
    php -r '$s = stream_socket_server("tcp://127.0.0.1:0");
        $n = stream_socket_get_name($s, false);
        $c = stream_socket_client("tcp://$n");
        fclose(stream_socket_accept($s));
        fread($c, 1);
        fclose($c);
        fclose($s);
        echo substr(strrchr($n, ":"), 1);'
}
random_text() {
    php -r 'echo bin2hex(random_bytes(12));'
}

DB_PORT=$(free_port)
WEB_PORT=$(free_port)
while [ "$WEB_PORT" = "$DB_PORT" ]; do WEB_PORT=$(free_port); done
DB_SOCKET="$DATA/mysqld.sock"
DB_PASSWORD=$(random_text)
WP_PASSWORD=$(random_text)
WP_USER=tester
WP_AUTHOR_USER=author
WP_AUTHOR_PASSWORD=$(random_text)
WP_TIMEZONE=${WP_TIMEZONE:-UTC}

RUN_AS=()
if [ "$(id -u)" = 0 ]; then RUN_AS=(--user=root); fi

# --- MariaDB -------------------------------------------------------------
# --skip-name-resolve: the machine's host name need not resolve.
# --tmpdir: in the shared /tmp, two peers set up at once took each other's
# temporary tables, and one installation failed.
mkdir -p "$DATA/tmp"
mariadb-install-db --no-defaults --datadir="$DATA/db" --tmpdir="$DATA/tmp" "${RUN_AS[@]}" \
    --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve \
    >>"$LOG" 2>&1 || fail "mariadb-install-db failed"

mariadbd --no-defaults --datadir="$DATA/db" --tmpdir="$DATA/tmp" --socket="$DB_SOCKET" \
    --port="$DB_PORT" --bind-address=127.0.0.1 --skip-name-resolve \
    --pid-file="$DATA/mysqld.pid" --log-error="$DATA/mysqld.err" \
    --innodb-buffer-pool-size=32M --innodb-flush-log-at-trx-commit=0 \
    "${RUN_AS[@]}" >>"$LOG" 2>&1 &
echo "WP_MARIADB_PID=$!" >>"$STATE"

for _ in $(seq 1 200); do
    mariadb --no-defaults --socket="$DB_SOCKET" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.1
done
mariadb --no-defaults --socket="$DB_SOCKET" -uroot >>"$LOG" 2>&1 <<SQL || fail "database set-up failed"
CREATE DATABASE wordpress CHARACTER SET utf8mb4;
CREATE USER 'wp'@'127.0.0.1' IDENTIFIED BY '$DB_PASSWORD';
CREATE USER 'wp'@'localhost' IDENTIFIED BY '$DB_PASSWORD';
GRANT ALL ON wordpress.* TO 'wp'@'127.0.0.1';
GRANT ALL ON wordpress.* TO 'wp'@'localhost';
SQL

# --- WordPress files and configuration -------------------------------------
cp -r "$WP_SRC" "$DATA/wp"
rm -f "$DATA/wp/wp-config.php" "$DATA/wp/.htaccess"
mkdir -p "$DATA/wp/wp-content/uploads" "$DATA/wp/wp-content/mu-plugins"

salts=""
for key in AUTH_KEY SECURE_AUTH_KEY LOGGED_IN_KEY NONCE_KEY AUTH_SALT SECURE_AUTH_SALT LOGGED_IN_SALT NONCE_SALT; do
    salts+="define('$key', '$(random_text)');"$'\n'
done

cat >"$DATA/wp/wp-config.php" <<PHP
<?php
define('DB_NAME', 'wordpress');
define('DB_USER', 'wp');
define('DB_PASSWORD', '$DB_PASSWORD');
define('DB_HOST', '127.0.0.1:$DB_PORT');
define('DB_CHARSET', 'utf8mb4');
define('WP_HOME', 'http://127.0.0.1:$WEB_PORT');
define('WP_SITEURL', 'http://127.0.0.1:$WEB_PORT');
define('WP_CONTENT_DIR', __DIR__ . '/wp-content');
define('WP_CONTENT_URL', 'http://127.0.0.1:$WEB_PORT/wp-content');
// Nothing may leave the machine: no updates, no cron, no outgoing HTTP.
define('WP_HTTP_BLOCK_EXTERNAL', true);
define('DISABLE_WP_CRON', true);
define('AUTOMATIC_UPDATER_DISABLED', true);
define('WP_AUTO_UPDATE_CORE', false);
define('WP_DEBUG', false);
$salts
\$table_prefix = 'wp_';
if (!defined('ABSPATH')) define('ABSPATH', __DIR__ . '/');
require_once ABSPATH . 'wp-settings.php';
PHP

cat >"$DATA/wp/wp-content/mu-plugins/tarnwick-peer.php" <<'PHP'
<?php
// Test peer: XML-RPC on, no mail, no pings, no update checks, no flood control.
add_filter('xmlrpc_enabled', '__return_true');
add_filter('pre_option_ping_sites', '__return_empty_string');
add_filter('pre_option_default_pingback_flag', '__return_zero');
add_filter('pre_http_request', function ($pre, $args, $url) {
    $host = parse_url($url, PHP_URL_HOST);
    return ($host === '127.0.0.1' || $host === 'localhost') ? $pre : new WP_Error('blocked', 'outgoing HTTP is off');
}, 10, 3);
remove_action('init', 'wp_schedule_update_checks');
// Tests post comments, trackbacks and pingbacks in quick succession.
remove_action('check_comment_flood', 'check_comment_flood_db');
add_filter('wp_is_comment_flood', '__return_false', 99);
if (!function_exists('wp_mail')) {
    function wp_mail($to, $subject, $message, $headers = '', $attachments = array()) { return true; }
}
PHP

cat >"$DATA/install.php" <<PHP
<?php
\$_SERVER['HTTP_HOST'] = '127.0.0.1:$WEB_PORT';
\$_SERVER['REQUEST_URI'] = '/';
\$_SERVER['SERVER_NAME'] = '127.0.0.1';
\$_SERVER['SERVER_PORT'] = '$WEB_PORT';
define('WP_INSTALLING', true);
require '$DATA/wp/wp-load.php';
function wp_new_blog_notification(\$a = '', \$b = '', \$c = '', \$d = '') {}
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
\$r = wp_install('Tarnwick Peer', '$WP_USER', 'tester@example.invalid', false, '', '$WP_PASSWORD');
if (is_wp_error(\$r)) { fwrite(STDERR, \$r->get_error_message()); exit(1); }
update_option('default_pingback_flag', 0);
update_option('default_ping_status', 'closed');
update_option('ping_sites', '');
update_option('permalink_structure', '');
update_option('timezone_string', '$WP_TIMEZONE');
update_option('gmt_offset', 0);
\$author = wp_insert_user(array('user_login' => '$WP_AUTHOR_USER', 'user_pass' => '$WP_AUTHOR_PASSWORD',
    'user_email' => 'author@example.invalid', 'role' => 'author'));
if (is_wp_error(\$author)) { fwrite(STDERR, \$author->get_error_message()); exit(1); }
wp_insert_term('Alpha', 'category');
wp_insert_term('Beta', 'category');
wp_insert_term('Fish & Chips', 'category');
\$post = wp_insert_post(array('post_title' => 'Trackback target', 'post_content' => 'x',
    'post_status' => 'publish', 'post_author' => 1, 'ping_status' => 'open'));
wp_insert_comment(array('comment_post_ID' => \$post, 'comment_type' => 'trackback',
    'comment_author' => 'Pinging Site', 'comment_author_url' => 'http://127.0.0.1/pinger',
    'comment_author_IP' => '127.0.0.9', 'comment_content' => 'ping', 'comment_approved' => 1));
echo \$post;
PHP
TRACKBACK_POST=$(php "$DATA/install.php" 2>>"$LOG") || fail "WordPress installation failed"

# --- Web server -------------------------------------------------------------
# In a process group of its own, so that stop.sh ends its workers with it.
PHP_CLI_SERVER_WORKERS=${PHP_CLI_SERVER_WORKERS:-4} \
    setsid php -d upload_max_filesize=32M -d post_max_size=64M -d memory_limit=512M \
    -S "127.0.0.1:$WEB_PORT" -t "$DATA/wp" >>"$DATA/php.log" 2>&1 </dev/null &
PHP_PID=$!
echo "WP_PHP_PID=$PHP_PID" >>"$STATE"
PHP_PGID=
for _ in $(seq 1 50); do
    PHP_PGID=$(ps -o pgid= -p "$PHP_PID" 2>/dev/null | tr -d ' ')
    [ "$PHP_PGID" = "$PHP_PID" ] && break
    sleep 0.02
done
[ "$PHP_PGID" = "$PHP_PID" ] || fail "PHP server did not get a process group of its own"
echo "WP_PHP_PGID=$PHP_PGID" >>"$STATE"

ok=0
for _ in $(seq 1 100); do
    if php -r 'exit(@file_get_contents($argv[1]) === false ? 1 : 0);' "http://127.0.0.1:$WEB_PORT/xmlrpc.php?rsd" 2>/dev/null; then ok=1; break; fi
    sleep 0.1
done
[ $ok = 1 ] || fail "PHP server did not answer"

cat >>"$STATE" <<ENV
WP_HOST=127.0.0.1
WP_PORT=$WEB_PORT
WP_URL=http://127.0.0.1:$WEB_PORT
WP_XMLRPC_PATH=/xmlrpc.php
WP_USER=$WP_USER
WP_PASSWORD=$WP_PASSWORD
WP_AUTHOR_USER=$WP_AUTHOR_USER
WP_AUTHOR_PASSWORD=$WP_AUTHOR_PASSWORD
WP_TIMEZONE=$WP_TIMEZONE
WP_TRACKBACK_POST=$TRACKBACK_POST
WP_DB_SOCKET=$DB_SOCKET
WP_DB_PORT=$DB_PORT
WP_DB_NAME=wordpress
WP_DB_USER=wp
WP_DB_PASSWORD=$DB_PASSWORD
ENV
echo "wordpress peer on http://127.0.0.1:$WEB_PORT (state in $STATE)"
