# A private POP3 server for the screenshots: Dovecot from a throwaway folder on a free loopback
# port, its certificate from a throwaway authority that the demo machine trusts.
# shellcheck shell=bash

# start_dovecot DIR SYSROOT: starts it, sets DOVECOT_PORT; the mailbox is "user"/"secret".
start_dovecot() {
    local dir="$1" root="$2"
    mkdir -p "$dir/home/user/Maildir/"{cur,new,tmp} "$root/etc/ssl/certs"
    chmod 755 "$dir"
    printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' > "$dir/ext.cnf"
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Velmora demo authority" \
        -keyout "$dir/ca.key" -out "$root/etc/ssl/certs/ca-certificates.crt" 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout "$dir/key.pem" -out "$dir/server.csr" 2>/dev/null
    openssl x509 -req -in "$dir/server.csr" -CA "$root/etc/ssl/certs/ca-certificates.crt" -CAkey "$dir/ca.key" \
        -CAcreateserial -days 2 -extfile "$dir/ext.cnf" -out "$dir/cert.pem" 2>/dev/null
    DOVECOT_PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    printf 'user:{PLAIN}secret:65534:65534::%s/home/user::\n' "$dir" > "$dir/passwd"
    cat > "$dir/dovecot.conf" <<CONF
base_dir = $dir/run
state_dir = $dir/state
log_path = $dir/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = yes
ssl_cert = <$dir/cert.pem
ssl_key = <$dir/key.pem
ssl_dh = </usr/share/dovecot/dh.pem
disable_plaintext_auth = no
auth_mechanisms = plain login
mail_location = maildir:~/Maildir
first_valid_uid = 1
passdb {
  driver = passwd-file
  args = $dir/passwd
}
userdb {
  driver = passwd-file
  args = $dir/passwd
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = $DOVECOT_PORT
  }
  inet_listener pop3s {
    port = 0
  }
}
service imap-login {
  inet_listener imap {
    port = 0
  }
  inet_listener imaps {
    port = 0
  }
}
CONF
    demo_mail "$dir" 1 "Иван Петров <ivan@mail.ru>" "user@localhost" "Встреча в пятницу" ""
    demo_mail "$dir" 2 "Рассылка <news@shop.ru>" "user@localhost" "Скидки недели" "list@bulk.ru"
    demo_mail "$dir" 3 "x@spam.biz" "somebody@else.ru" "Вы выиграли!" ""
    demo_mail "$dir" 4 "Анна <anna@yandex.ru>" "user@localhost" "Фотографии" ""
    chown -R 65534:65534 "$dir/home"
    /usr/sbin/dovecot -c "$dir/dovecot.conf" </dev/null >>"$dir/dovecot.stderr" 2>&1
}

# demo_mail DIR N FROM TO SUBJECT SENDER: one message in the mailbox, its subject encoded as mail
# programs do.
demo_mail() {
    local subject
    subject="=?utf-8?B?$(printf '%s' "$5" | base64 -w0)?="
    {
        printf 'From: %s\r\nTo: %s\r\nSubject: %s\r\n' "$3" "$4" "$subject"
        [[ -n "$6" ]] && printf 'Sender: %s\r\n' "$6"
        printf 'Content-Type: text/plain; charset=utf-8\r\n\r\n%s\r\n' "$(head -c 3000 /dev/zero | tr '\0' 'x')"
    } > "$1/home/user/Maildir/new/$2.demo:2,"
}

stop_dovecot() {
    /usr/sbin/dovecot -c "$1/dovecot.conf" stop 2>/dev/null || true
}
