// Animation parts placed by the world, view and projection matrices; the
// second coordinates map the projected position onto the filter texture.
layout(std140) uniform VS_Globals {
    mat4 WorldMtx;
    mat4 ViewMtx;
    mat4 ProjectionMtx;
};

in vec4 POSITION;
in vec4 COLOR;
in vec2 TEXCOORD0;

out vec4 v_color;
out vec2 v_uv0;
out vec2 v_uv1;

void main()
{
    vec4 p = POSITION * WorldMtx * ViewMtx * ProjectionMtx;
    gl_Position = p;
    v_color = COLOR;
    v_uv0 = TEXCOORD0;
    v_uv1 = vec2(0.46875 * (p.x + 1.0), 1.0 - 0.46875 * (p.y + 1.0));
}
