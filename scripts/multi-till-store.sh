#!/usr/bin/env bash
# A store of several tills on one Firebird 3 server, made the way the README's
# section "Uma loja com vários caixas" says, then selling on every till at once:
#
#   - a Firebird server of its own on loopback: its own port, configuration,
#     security database and lock folder, so it never meets another copy (and no
#     systemd is needed: the server runs in the foreground of this script);
#   - the demo store installed on it, the till user MIROVEX and its grants
#     (scripts/permissoes-caixa.sql);
#   - TILLS tills (default 4), each a folder with its MirovexPDV.ini (0600) and set up
#     under a computer name of its own (CAIXA01...), as ecfconfig does, by
#     `mirovex-demo --estacao`;
#   - `mirovex-venda --cupons N` on every till at once.
#
# Afterwards every coupon a till printed is stored once, each printer's COO counter
# is the COO of its last coupon, every printer has its own serial number, and each
# product's stock moved exactly as its ledger did.
#
# Usage: multi-till-store.sh BIN_DIR [COUPONS_PER_TILL]   (default 200)
# Needs root (each till gets its computer name through `unshare --uts`) and the
# packages of scripts/install-deps.sh. KEEP=1 keeps the work folder.
set -euo pipefail

bin=$(cd "${1:?usage: multi-till-store.sh BIN_DIR [COUPONS_PER_TILL]}" && pwd)
coupons=${2:-200}
tills=${TILLS:-4}
scripts=$(cd "$(dirname "$0")" && pwd)
fbroot_dist=/usr/lib/x86_64-linux-gnu/firebird/3.0
skip=77

if [ ! -x /usr/sbin/firebird ] || [ ! -d "$fbroot_dist" ]; then
    echo "O servidor Firebird 3 não está instalado: rode scripts/install-deps.sh." >&2
    exit 1
fi
if ! unshare --uts true 2>/dev/null; then
    echo "Sem permissão para dar a cada caixa um nome de computador (unshare --uts): rode como root." >&2
    exit $skip
fi

work=$(mktemp -d /tmp/mirovex-loja.XXXXXX)
server_pid=
cleanup() {
    if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
        # a server still closing an attachment may not end on SIGTERM: ten seconds, then SIGKILL
        kill "$server_pid"
        for _ in $(seq 50); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.2; done
        kill -0 "$server_pid" 2>/dev/null && kill -9 "$server_pid"
        wait "$server_pid" 2>/dev/null || true
    fi
    if [ "${KEEP:-0}" = 1 ]; then echo "Pasta de trabalho mantida: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

step() { echo "== $(date +%T) $*"; }
fail() {
    echo "FALHA: $*" >&2
    exit 1
}
secret() { head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9'; }

# A free port on loopback.
port=
for _ in $(seq 50); do
    candidate=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
        port=$candidate
        break
    fi
done
[ -n "$port" ] || fail "nenhuma porta livre encontrada"

# The server's own root: the distribution's engine, plugins and messages, with its
# own configuration and security database.
root=$work/firebird
mkdir -p "$root" "$work/lock" "$work/data"
for item in plugins intl lib UDF firebird.msg plugins.conf; do
    ln -s "$fbroot_dist/$item" "$root/$item"
done
cat >"$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
ServerMode = Super
IpcName = mirovex_loja_$$
GuardianOption = 0
CONF
echo "security.db = $root/security3.fdb" >"$root/databases.conf"
cp /var/lib/firebird/3.0/system/security3.fdb "$root/security3.fdb"
export FIREBIRD=$root FIREBIRD_LOCK=$work/lock
unset MIROVEX_ECF_PASTA

sysdba_password=$(secret)
till_password=$(secret)
export ISC_USER=SYSDBA ISC_PASSWORD=$sysdba_password

step "usuários SYSDBA e MIROVEX no banco de segurança"
printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s';\nCREATE OR ALTER USER MIROVEX PASSWORD '%s';\nCOMMIT;\n" \
    "$sysdba_password" "$till_password" | isql-fb -q -user SYSDBA "$root/security3.fdb"

step "a loja de demonstração, instalada como banco do servidor"
"$bin/mirovex-demo" --folder "$work/demo" >/dev/null
database=$work/data/mirovex.fdb
install -m 600 "$work/demo/demo/mirovex.fdb" "$database"
isql-fb -q -user SYSDBA -i "$scripts/permissoes-caixa.sql" "$database"

step "servidor Firebird em 127.0.0.1:$port"
/usr/sbin/firebird >"$work/firebird.log" 2>&1 &
server_pid=$!
remote=127.0.0.1/$port:$database
for _ in $(seq 100); do
    echo "SELECT 1 FROM RDB\$DATABASE;" | isql-fb -q "$remote" >/dev/null 2>&1 && break
    kill -0 "$server_pid" 2>/dev/null || fail "o servidor parou: $(cat "$work/firebird.log")"
    sleep 0.2
done

# One value (or one row of values) read through the server.
sql() { printf 'SET HEADING OFF;\n%s;\n' "$1" | isql-fb -q "$remote" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# The stock minus the ledger's sum, per product, before the sales.
sql "CREATE TABLE TESTE_ANTES (CodPro INTEGER, Estoque DOUBLE PRECISION, Livro DOUBLE PRECISION); COMMIT;
     INSERT INTO TESTE_ANTES SELECT P.CodPro, P.Estoque, (SELECT COALESCE(SUM(M.QtdMov), 0) FROM ProdutosMov2 M
     WHERE M.CodPro = P.CodPro) FROM Produtos P; COMMIT" >/dev/null
coupons_before=$(sql "SELECT COUNT(*) FROM PDVCupomFiscal")

step "$tills caixas configurados como o ecfconfig faz"
till_names=()
declare -A codecf
for i in $(seq "$tills"); do
    name=$(printf 'CAIXA%02d' "$i")
    till_names+=("$name")
    dir=$work/$name
    mkdir -p "$dir"
    (umask 077 && printf '127.0.0.1/%s\n%s\nMIROVEX\n%s\n' "$port" "$database" "$till_password" >"$dir/MirovexPDV.ini")
    unshare --uts sh -c 'hostname "$1" && exec "$2/mirovex-demo" --folder "$3" --estacao' sh "$name" "$bin" "$dir" |
        tee "$work/$name.setup"
    codecf[$name]=$(grep -o 'ECF [0-9]*' "$work/$name.setup" | cut -d' ' -f2)
done

export MIROVEX_VENDA_SENHA
MIROVEX_VENDA_SENHA=$(secret)
step "senha do usuário CAIXA definida no primeiro caixa"
unshare --uts sh -c 'hostname "$1" && exec "$2/mirovex-venda" --pasta "$3" --usuario caixa --cupons 0' \
    sh "${till_names[0]}" "$bin" "$work/${till_names[0]}"

step "$tills caixas vendendo $coupons cupons cada, ao mesmo tempo"
start=$(date +%s)
pids=()
for name in "${till_names[@]}"; do
    unshare --uts sh -c 'hostname "$1" && exec "$2/mirovex-venda" --pasta "$3" --usuario caixa --cupons "$4"' \
        sh "$name" "$bin" "$work/$name" "$coupons" >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "${till_names[$i]} parou: $(cat "$work/${till_names[$i]}.err")" >&2
        failed=1
    fi
done
[ "$failed" = 0 ] || fail "um caixa não vendeu tudo"
echo "   $((tills * coupons)) cupons em $(($(date +%s) - start)) s"

step "conferência"
serials=()
for name in "${till_names[@]}"; do
    dir=$work/$name
    ecf=${codecf[$name]}
    printed=$(grep -c '^COO ' "$work/$name.out" || true)
    [ "$printed" = "$coupons" ] || fail "$name imprimiu $printed cupons, não $coupons"
    # every coupon printed is stored once, closed, under its printer: the printed COOs
    # and the stored ones are the same list without repetition
    diff <(grep '^COO ' "$work/$name.out" | awk '{ print $2 + 0 }' | sort -n) \
        <(sql "SELECT COO FROM PDVCupomFiscal WHERE CodECF = $ecf AND Status = 'P'" | tr ' ' '\n' | sed '/^$/d' | sort -n) ||
        fail "$name: os cupons gravados não são os impressos, um a um"
    [ "$(sql "SELECT COUNT(*) FROM PDVCupomFiscal WHERE CodECF = $ecf")" = "$coupons" ] ||
        fail "$name: o banco tem outro número de cupons que os impressos"
    # the printer's COO counter is its last coupon's
    printer_coo=$(grep -o '"contadores":{[^}]*}' "$dir/ecf-virtual/memoria.json" | head -1 | grep -o '"coo":[0-9]*' | cut -d: -f2)
    last_coo=$(sql "SELECT MAX(COO) FROM PDVCupomFiscal WHERE CodECF = $ecf")
    [ "$printer_coo" = "$last_coo" ] || fail "$name: COO da impressora $printer_coo, último cupom gravado $last_coo"
    serials+=("$(grep -o '"numSerie":"[^"]*"' "$dir/ecf-virtual/memoria.json" | head -1)")
done
[ "$(printf '%s\n' "${serials[@]}" | sort -u | wc -l)" = "$tills" ] || fail "duas impressoras com a mesma série"
[ "$(sql "SELECT COUNT(*) FROM PDVCupomFiscal")" = "$((coupons_before + tills * coupons))" ] ||
    fail "há cupons a mais ou a menos no banco"
# each product's stock moved as its ledger did, and by what the coupons sold
moved_apart=$(sql "SELECT COUNT(*) FROM Produtos P JOIN TESTE_ANTES A ON A.CodPro = P.CodPro
    WHERE ABS((P.Estoque - A.Estoque) - ((SELECT COALESCE(SUM(M.QtdMov), 0) FROM ProdutosMov2 M
    WHERE M.CodPro = P.CodPro) - A.Livro)) > 0.0001")
[ "$moved_apart" = 0 ] || fail "$moved_apart produtos com estoque diferente do livro"
ecfs=$(IFS=,; echo "${codecf[*]}")
unbalanced=$(sql "SELECT ABS((SELECT SUM(A.Estoque - P.Estoque) FROM Produtos P JOIN TESTE_ANTES A ON A.CodPro = P.CodPro)
    - (SELECT SUM(I.Qtd) FROM PDVCupomFiscalItens I JOIN PDVCupomFiscal C ON C.CodCupom = I.CodCupom
    WHERE C.CodECF IN ($ecfs) AND COALESCE(I.Cancelado, 'N') <> 'S')) FROM RDB\$DATABASE")
awk -v d="$unbalanced" 'BEGIN { exit !(d + 0 < 0.0001) }' || fail "o estoque caiu $unbalanced a mais ou a menos que o vendido"
echo "   $tills impressoras de séries distintas, $((tills * coupons)) cupons gravados uma vez, estoque = livro"
echo "OK"
